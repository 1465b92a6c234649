#include <TirvaneRotate/DrawingTool/DrawingToolRotate.h>
#include <TirvaneRotate/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsView>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {

namespace {

// The smallest displayed image, in viewport pixels each way, that gets a grid.
constexpr int MIN_GRID_EXTENT = 33;

}  // namespace

SP<IDrawingTool> DrawingToolRotate::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolRotate(view, drawer));
}

DrawingToolRotate::DrawingToolRotate(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolRotateLinePainter(view, drawer)
{
    UpdateCursorImpl(QCursor(Qt::ArrowCursor));
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::ROTATE_START, this,
                                             SLOT(OnRotateStart(bool)));
    m_view.viewport()->update();
}

DrawingToolRotate::~DrawingToolRotate() = default;

void DrawingToolRotate::HandlePaintEvent(QPaintEvent*, QPaintDevice* device)
{
    // The picture's extent in viewport pixels (a polygon of whole pixels would count one pixel more).
    const QRectF shown = m_view.viewportTransform()
                             .map(QPolygonF(QRectF(0.0, 0.0, m_frameInfo.width, m_frameInfo.height)))
                             .boundingRect();
    if (shown.width() >= MIN_GRID_EXTENT && shown.height() >= MIN_GRID_EXTENT)
        PaintLines(m_view, device);
}

void DrawingToolRotate::updateCursor()
{
    UpdateCursorImpl(QCursor(Qt::ArrowCursor));
}

bool DrawingToolRotate::IsDense() const
{
    return m_lineRoutine == &DrawingToolRotate::PaintLinesDense;
}

void DrawingToolRotate::OnRotateStart(bool started)
{
    m_lineRoutine = started ? &DrawingToolRotate::PaintLinesDense : &DrawingToolRotate::PaintLinesSparse;
    m_view.viewport()->update();
}

}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
