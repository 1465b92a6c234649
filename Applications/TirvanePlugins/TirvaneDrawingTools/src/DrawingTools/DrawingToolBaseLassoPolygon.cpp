/*
 * Holds what the freehand and the polygon outline tools share: the points in scene coordinates,
 * the path item that draws them, the finish area around the first point and the way an outline
 * ends. Subclasses collect points in their mouse handlers and hand them to the owner's HandlePoint
 * methods through CallOwner. Finish hands on the last point and then resets the state. m_idle is
 * true between outlines, and after a failed CallOwner everything is already reset, so the caller
 * has to return at once.
 */
#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseLassoPolygon.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace Zelbor {
namespace Tirvane {

IDrawingToolSelectArea::~IDrawingToolSelectArea() = default;

namespace TirvaneDrawingTools {

const QPointF DrawingToolBaseLassoPolygon::STOP_POINT(-1, -1);

DrawingToolBaseLassoPolygon::DrawingToolBaseLassoPolygon(QGraphicsView& view,
                                                         const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingTool(view, drawer), m_finishArea(std::make_unique<LassoFinishArea>(view))
{
    SetMouseTracking(true);
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::THROW, this,
                                            "2throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)",
                                            false);
}

DrawingToolBaseLassoPolygon::~DrawingToolBaseLassoPolygon()
{
    // The path items belong to this tool, so they leave the scene before they are destroyed.
    ClearPaths(true);
}

QPointF DrawingToolBaseLassoPolygon::ToScene(const QPoint& viewportPosition) const
{
    return m_view.mapToScene(viewportPosition);
}

QPoint DrawingToolBaseLassoPolygon::Rounded(const QPointF& point)
{
    return QPoint(qRound(point.x()), qRound(point.y()));
}

PathItem* DrawingToolBaseLassoPolygon::GetCurrentPath() const
{
    return m_paths.empty() ? nullptr : m_paths.back().get();
}

void DrawingToolBaseLassoPolygon::cancelDrawing()
{
    // Emptied before Finish, which then takes the branch with the virtual Cleanup; the owner sees
    // STOP_POINT instead of a closing point.
    m_points.clear();
    Finish(STOP_POINT);
}

void DrawingToolBaseLassoPolygon::Cleanup()
{
    m_idle = true;
    m_points.clear();
    m_finishArea->SetCenter(QPoint(0, 0));
    m_finishArea->CheckPoint(QPoint(0, 0));
}

void DrawingToolBaseLassoPolygon::ClearPaths(bool deleteItems)
{
    QGraphicsScene* scene = m_view.scene();
    for (const std::unique_ptr<PathItem>& path : m_paths) {
        // Only an item that is still in this view's scene is taken out; removing it from another
        // scene would be an error in Qt.
        if (scene && path->scene() == scene)
            scene->removeItem(path.get());
    }
    // With false the items leave the scene but stay in m_paths, so GetCurrentPath still returns
    // the last one.
    if (deleteItems)
        m_paths.clear();
}

void DrawingToolBaseLassoPolygon::ResetPaths(const QPointF& point)
{
    ClearPaths(true);
    m_paths.push_back(std::make_unique<PathItem>(m_view, false));
    m_paths.back()->AddPoint(Rounded(point));
    if (QGraphicsScene* scene = m_view.scene())
        scene->addItem(m_paths.back().get());
    m_finishArea->SetCenter(Rounded(point));
}

void DrawingToolBaseLassoPolygon::AddPoint(const QPointF& point)
{
    m_points.append(point);
}

std::vector<Proc::Geometry::Point<int>> DrawingToolBaseLassoPolygon::Contour() const
{
    std::vector<Proc::Geometry::Point<int>> contour;
    contour.reserve(m_points.size());
    for (const QPointF& point : m_points)
        contour.emplace_back(qRound(point.x()), qRound(point.y()));
    return contour;
}

// The drawn path goes first, so it is off the scene whatever the owner does. Points left after
// HandlePointLast mean an outline was handed on, and only this class's state is reset; with none
// left the subclass's Cleanup runs as well.
void DrawingToolBaseLassoPolygon::Finish(const QPointF& point)
{
    ClearPaths(true);
    if (!CallOwner([&] { HandlePointLast(Rounded(point)); }))
        return;
    if (m_points.isEmpty())
        Cleanup();
    else
        DrawingToolBaseLassoPolygon::Cleanup();
}

bool DrawingToolBaseLassoPolygon::CallOwner(const std::function<void()>& call)
{
    try {
        call();
        return true;
    } catch (...) {
        // The exception can be captured only inside the handler, and before the clean-up calls.
        // The state is reset before throwEvent goes out, so a receiver finds the tool idle.
        const boost::exception_ptr error = boost::current_exception();
        LOG(ERROR) << "The outline could not be handed on: " << boost::diagnostic_information(error);
        AbandonRun();
        ClearPaths(true);
        Cleanup();
        m_view.viewport()->update();
        updateCursor();
        emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
        return false;
    }
}

void DrawingToolBaseLassoPolygon::EndOutline()
{
    ClearPaths(true);
    DrawingToolBaseLassoPolygon::Cleanup();
    m_view.viewport()->update();
}

bool DrawingToolBaseLassoPolygon::HandleKeyPressEvent(QKeyEvent* event)
{
    if (m_idle || m_points.isEmpty())
        return false;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Return acts as a left click at the pointer followed by closing. With two polygon corners the
    // click adds a third, and the outline closes; with one corner it makes two, and the outline
    // stays open. If the owner refuses the point, CallOwner has emptied m_points and nothing is
    // closed.
    const QPoint position = m_view.mapFromGlobal(QCursor::pos());
    QMouseEvent press(QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    HandleMousePressEvent(&press);
    if (m_points.size() >= 3)
        Finish(m_points.first());
    return true;
}

void DrawingToolBaseLassoPolygon::HandlePaintEvent(QPaintEvent*, QPaintDevice* device)
{
    m_finishArea->Paint(device);
}

void DrawingToolBaseLassoPolygon::HandleResetWorkspaceController()
{
    // The document is going: the outline ends here, and nothing more reaches its painter.
    EndOutline();
}

void DrawingToolBaseLassoPolygon::UpdateCursorWith(const char* ownCursor)
{
    // In drag mode the cursor is not this tool's to change.
    if (DragModeActivated())
        return;
    switch (GetAreaPlace()) {
        case AREA_NO_SELECTION:
        case AREA_OUTSIDE:
            UpdateCursorImpl(QCursor(QPixmap(QString::fromLatin1(ownCursor)), 1, 1));
            break;
        case AREA_INSIDE:
            UpdateCursorImpl(QCursor(QPixmap(QStringLiteral(":/TirvaneUtil/Cursors/move.png")), 1, 1));
            break;
        default:
            UpdateCursorImpl(QCursor(Qt::ArrowCursor));
            break;
    }
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
