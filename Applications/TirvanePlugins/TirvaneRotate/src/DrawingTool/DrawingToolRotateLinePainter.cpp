/*
 * Draws the guide grid over the picture from two separately kept sizes. m_frameInfo gives the span
 * of the lines in scene units, while the cell sizes come from the rotate package's frame. Frame
 * events refresh both and repaint; PaintLines sets up the pen and calls whichever routine
 * m_lineRoutine points to, which subclasses may switch.
 */
#include <TirvaneRotate/DrawingTool/DrawingToolRotateLinePainter.h>

#include <EditCore/Drawer/DrawerConstants.h>

#include <QGraphicsView>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {

namespace {

constexpr std::uint32_t GRID_CELLS = 9;

// A mapped coordinate moved one pixel back, never below 0 (NaN gives 0).
double LessOne(double value)
{
    const double moved = value - 1.0;
    return std::isnan(moved) || moved < 0.0 ? 0.0 : moved;
}

// The first line of a run of cells of size cell over size: never through the centre of the image.
double FirstLine(std::uint32_t size, std::uint32_t cell)
{
    // The cell must not be 0. Size 950 with cell 100 holds 9 cells and a rest of 50, so lines
    // start at 25 and the centre, 475, falls between 425 and 525. Size 1000 holds 10, so they
    // start at 50 and pass 500 at 450 and 550.
    const std::uint32_t count = size / cell;
    const std::uint32_t rest = size % cell;
    return count % 2 == 0 ? (rest + cell) / 2.0 : rest / 2.0;
}

}  // namespace

DrawingToolRotateLinePainter::DrawingToolRotateLinePainter(QGraphicsView& view,
                                                           const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingTool(view, drawer)
{
    if (m_drawer)
        m_frameInfo = m_drawer->GetFrameInfo(-1);
    OnFrameUpdated();
}

DrawingToolRotateLinePainter::~DrawingToolRotateLinePainter()
{
    // A repaint during the hand-over to the next tool draws no grid.
    m_lineRoutine = &DrawingToolRotateLinePainter::PaintLinesEmpty;
    if (QWidget* viewport = m_view.viewport())
        viewport->update();
}

void DrawingToolRotateLinePainter::OnFrameUpdated()
{
    if (!m_drawer)
        return;
    SP<Proc::IDataVideo> frame =
        m_drawer->GetPackageFrame(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ROTATE);
    if (!frame)
        frame = m_drawer->GetCurrentFrame();
    const Conf::FrameInfo* info = frame ? frame->GetFrameInfo() : nullptr;
    // Without frame information the earlier cells and flag stay in force.
    if (!info)
        return;
    // Whole division: a width of 1000 gives cells of 111, and FirstLine shares out the remaining
    // 1.
    m_cellWidth = info->width / GRID_CELLS;
    m_cellHeight = info->height / GRID_CELLS;
    m_tooSmall = info->width < GRID_CELLS || info->height < GRID_CELLS;
}

void DrawingToolRotateLinePainter::HandleFrameInternal(const DrawerEventFrame&)
{
    if (m_drawer)
        m_frameInfo = m_drawer->GetFrameInfo(-1);
    OnFrameUpdated();
    m_view.viewport()->update();
}

// Leaves the cell sizes alone, so the dense grid keeps its cells while a preview changes the span.
void DrawingToolRotateLinePainter::HandleFrameTemporaryInternal(const DrawerEventFrameTemporary& event)
{
    // A preview scaled down stands for the whole picture, whose size the lines keep.
    if (event.frame && event.frame->GetFrameInfo() && !event.scaled)
        m_frameInfo = *event.frame->GetFrameInfo();
    m_view.viewport()->update();
}

void DrawingToolRotateLinePainter::PaintLines(QGraphicsView& view, QPaintDevice* device) const
{
    QPainter painter(device);
    QPen pen(QBrush(Qt::white, Qt::SolidPattern), 1.0, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    // The pattern counts in pen widths, here 1, so dashes and gaps are 5 pixels each before the
    // square caps lengthen the dashes.
    pen.setDashPattern({5, 5});
    painter.setPen(pen);
    (this->*m_lineRoutine)(view, painter);
}

void DrawingToolRotateLinePainter::PaintLinesSparse(QGraphicsView& view, QPainter& painter) const
{
    if (m_tooSmall)
        return;
    const double width = m_frameInfo.width;
    const double height = m_frameInfo.height;
    // Four lines each way, borders included: a height of 300 gives y = 0, 100, 200 and 300.
    // LessOne pulls the last one back onto the picture, to 299 in an unscrolled view at zoom 1.
    for (int i = 0; i < 4; ++i) {
        const double y = height * i / 3.0;
        const double x = width * i / 3.0;
        const QPointF p1 = view.mapFromScene(QPointF(0.0, y));
        const QPointF p2 = view.mapFromScene(QPointF(width, y));
        const QPointF p3 = view.mapFromScene(QPointF(x, 0.0));
        const QPointF p4 = view.mapFromScene(QPointF(x, height));
        painter.drawLine(QLineF(p1.x(), LessOne(p1.y()), LessOne(p2.x()), LessOne(p2.y())));
        painter.drawLine(QLineF(LessOne(p3.x()), p3.y(), LessOne(p4.x()), LessOne(p4.y())));
    }
}

void DrawingToolRotateLinePainter::PaintLinesDense(QGraphicsView& view, QPainter& painter) const
{
    // The cells are 0 until a frame has been seen, while the flag is still false. A zero cell
    // would divide by zero in FirstLine and keep the loops below from advancing.
    if (m_tooSmall || m_cellWidth == 0 || m_cellHeight == 0)
        return;
    const std::uint32_t width = m_frameInfo.width;
    const std::uint32_t height = m_frameInfo.height;
    for (double y = FirstLine(height, m_cellHeight); y < height; y += m_cellHeight)
        painter.drawLine(
            QLine(view.mapFromScene(QPointF(0.0, y)), view.mapFromScene(QPointF(width - 1.0, y))));
    for (double x = FirstLine(width, m_cellWidth); x < width; x += m_cellWidth)
        painter.drawLine(
            QLine(view.mapFromScene(QPointF(x, 0.0)), view.mapFromScene(QPointF(x, height - 1.0))));
}

// Gives m_lineRoutine a valid target that draws nothing, so PaintLines needs no null check.
void DrawingToolRotateLinePainter::PaintLinesEmpty(QGraphicsView&, QPainter&) const {}

}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
