/*
 * Turns left-button strokes over the view into runs of the document's painter: the press opens a
 * run, each move feeds it a point, the release closes it. The patches the painter returns go to
 * m_patchList until a whole frame arrives and clears them. m_painting ties the handlers together:
 * moves and releases without an accepted press are left alone. Any exception from a handler's
 * painter calls ends in EndAfterFailure, which brings tool and picture back to an idle state
 * before the error is sent on.
 */
#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrush.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QCursor>
#include <QGraphicsView>
#include <QMouseEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

// Sets a cursor on a widget for the length of a scope when asked to.
class ViewportCursorGuard
{
public:
    explicit ViewportCursorGuard(QWidget* widget) : m_widget(widget) {}
    ~ViewportCursorGuard()
    {
        // m_previous holds a real cursor only after Set, so without it the widget is left alone.
        if (m_set)
            m_widget->setCursor(m_previous);
    }
    void Set(const QCursor& cursor)
    {
        m_previous = m_widget->cursor();
        m_widget->setCursor(cursor);
        m_set = true;
    }

private:
    QWidget* m_widget;
    QCursor m_previous;
    bool m_set = false;
};

}  // namespace

DrawingToolBaseBrush::DrawingToolBaseBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingTool(view, drawer), m_scene(view.scene()), m_patchList(m_scene.data(), m_imageUtils)
{
    namespace Channels = TirvaneInt::IObjectsConnectorID;
    Util::ObjectsConnector::registerEmitter(Channels::RESET_FRAME, this, "2resetFrame()", false);
    Util::ObjectsConnector::registerEmitter(
        Channels::THROW, this, "2throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)", false);
}

DrawingToolBaseBrush::~DrawingToolBaseBrush() = default;

DovizIded::IDovizIdedDrawerPainter& DrawingToolBaseBrush::Painter() const
{
    return *m_drawer;
}

QPoint DrawingToolBaseBrush::ScenePoint(const QPoint& viewportPosition) const
{
    const QPointF scene = m_view.mapToScene(viewportPosition);
    // The cast cuts the fraction off towards zero, so 12.9 becomes 12 and -0.5 becomes 0.
    return QPoint(static_cast<int>(scene.x()), static_cast<int>(scene.y()));
}

bool DrawingToolBaseBrush::HandleMousePressEvent(QMouseEvent* event)
{
    // A second press during a stroke is refused, so one stroke never opens two runs.
    if (m_painting || event->button() != Qt::LeftButton)
        return false;
    const QPoint point = ScenePoint(event->pos());
    bool opened = false;
    try {
        const DovizIded::IDovizIdedDrawerPainter::PaintPatch patch =
            Painter().PaintStart(point.x(), point.y());
        // Set only after PaintStart has returned: a failure in addPixmap must cancel the run, a
        // failure in PaintStart itself has none to cancel.
        opened = true;
        if (!m_patchList.addPixmap(patch))
            emit resetFrame();
    } catch (...) {
        EndAfterFailure(boost::current_exception(), opened, "The stroke could not start");
        return true;
    }
    m_painting = true;
    return true;
}

bool DrawingToolBaseBrush::HandleMouseMoveEvent(QMouseEvent* event)
{
    if (!m_painting)
        return false;
    const QPoint point = ScenePoint(event->pos());
    try {
        const DovizIded::IDovizIdedDrawerPainter::PaintPatch patch = Painter().Paint(point.x(), point.y());
        if (!m_patchList.addPixmap(patch))
            emit resetFrame();
    } catch (...) {
        EndAfterFailure(boost::current_exception(), true, "The stroke could not go on");
    }
    return true;
}

bool DrawingToolBaseBrush::HandleMouseReleaseEvent(QMouseEvent* event)
{
    if (!m_painting)
        return false;
    m_painting = false;
    const QPoint point = ScenePoint(event->pos());
    // The error is kept and handled after the block, so the wait cursor is gone before the
    // receivers of throwEvent run.
    boost::exception_ptr error;
    {
        ViewportCursorGuard cursor(m_view.viewport());
        try {
            if (Painter().NeedsWaitCursor())
                cursor.Set(QCursor(Qt::BusyCursor));
            Painter().PaintStop(point.x(), point.y(), false);
        } catch (...) {
            error = boost::current_exception();
        }
    }
    if (error)
        EndAfterFailure(error, true, "The stroke could not end");
    return true;
}

void DrawingToolBaseBrush::ApplyPatch(const DovizIded::IDovizIdedDrawerPainter::PaintPatch& patch)
{
    if (!m_patchList.addPixmap(patch))
        emit resetFrame();
}

void DrawingToolBaseBrush::HandleFrameInternal(const DrawerEventFrame&)
{
    m_patchList.Clear();
}

// The stop at (-1, -1) cancels the run; it is sent only when runOpen says that one was opened. A
// failure of that stop is merely logged, so the receivers get the first error, not the one it
// caused. The patches go before the frame is reset, since they show a stroke that was given up.
void DrawingToolBaseBrush::EndAfterFailure(const boost::exception_ptr& error, bool runOpen,
                                           const char* during)
{
    LOG(ERROR) << during << ": " << boost::diagnostic_information(error);
    m_painting = false;
    if (runOpen) {
        try {
            Painter().PaintStop(-1, -1, false);
        } catch (...) {
            LOG(WARNING) << "The run could not be cancelled: "
                         << boost::current_exception_diagnostic_information();
        }
    }
    m_patchList.Clear();
    emit resetFrame();
    emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
