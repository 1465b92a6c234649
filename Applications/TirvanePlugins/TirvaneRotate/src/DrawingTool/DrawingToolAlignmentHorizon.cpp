/*
 * Turns a mouse drag into a rotation request. A press starts a line of no length in scene
 * coordinates, moves shift its end, and the release emits its angle on the ROTATE_REQUEST channel.
 * Painting draws the inherited grid first and then the line, mapped back to the viewport, so the
 * line follows the picture when the view is zoomed or scrolled.
 */
#include <TirvaneRotate/DrawingTool/DrawingToolAlignmentHorizon.h>
#include <TirvaneRotate/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QCoreApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {

SP<IDrawingTool> DrawingToolAlignmentHorizon::Create(QGraphicsView& view,
                                                     const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolAlignmentHorizon(view, drawer));
}

DrawingToolAlignmentHorizon::DrawingToolAlignmentHorizon(QGraphicsView& view,
                                                         const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolRotateLinePainter(view, drawer)
{
    // This overload is not virtual, so the constructor can share it with updateCursor.
    UpdateCursorImpl();
    Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::ROTATE_REQUEST, this,
                                            SIGNAL(rotateRequest(double)));
}

DrawingToolAlignmentHorizon::~DrawingToolAlignmentHorizon() = default;

void DrawingToolAlignmentHorizon::UpdateCursorImpl()
{
    if (DragModeActivated())
        return;
    // The qualifier is needed because this class's own UpdateCursorImpl hides the base overload
    // that takes a cursor. The hot spot is pixel (1, 1) of the pixmap.
    DrawingTool::UpdateCursorImpl(
        QCursor(QPixmap(QStringLiteral(":/TirvaneRotate/Cursors/straighten.png")), 1, 1));
}

void DrawingToolAlignmentHorizon::updateCursor()
{
    UpdateCursorImpl();
}

void DrawingToolAlignmentHorizon::cancelDrawing()
{
    m_line.reset();
    m_view.viewport()->update();
}

bool DrawingToolAlignmentHorizon::HandleMousePressEvent(QMouseEvent* event)
{
    const QPointF point = m_view.mapToScene(event->pos());
    m_line = std::make_unique<QLineF>(point, point);
    m_view.viewport()->update();
    return true;
}

bool DrawingToolAlignmentHorizon::HandleMouseMoveEvent(QMouseEvent* event)
{
    // Without a press there is no line to extend; the move is still consumed.
    if (m_line)
        m_line->setP2(m_view.mapToScene(event->pos()));
    m_view.viewport()->update();
    return true;
}

bool DrawingToolAlignmentHorizon::HandleMouseReleaseEvent(QMouseEvent*)
{
    if (!m_line)
        return true;
    // A receiver may replace this tool inside the emission; the view's forwarding tool keeps it alive.
    const SP<IDrawingTool> keep(this);
    // With y growing downward, a line from (0, 0) to (10, -10) gives 45, and a click without a
    // drag gives 0. The update after the emission still reads m_view, so the reference above must
    // outlive it.
    emit rotateRequest(m_line->angle());
    m_view.viewport()->update();
    return true;
}

void DrawingToolAlignmentHorizon::HandlePaintEvent(QPaintEvent*, QPaintDevice* device)
{
    PaintLines(m_view, device);
    if (!m_line)
        return;
    // PaintLines has ended its own painter by now; a device takes only one active painter at a
    // time.
    QPainter painter(device);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QLine shown(m_view.mapFromScene(m_line->p1()), m_view.mapFromScene(m_line->p2()));
    // The black stroke must come first: 4 wide under a yellow 2, it shows 1 on each side.
    painter.setPen(QPen(QBrush(Qt::black), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(shown);
    painter.setPen(QPen(QBrush(Qt::yellow), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(shown);
}

QString DrawingToolAlignmentHorizon::GetDescription() const
{
    return QCoreApplication::translate(
        "DrawingToolAlignmentHorizon",
        "Use the Level Tool to easily straighten your images. Click and drag on the image to trace a line "
        "that should be horizontal or vertical. The image will then be automatically rotated and cropped to "
        "accommodate the guide.");
}

std::string DrawingToolAlignmentHorizon::GetSettingsName() const
{
    return "DrawingToolAlignmentHorizonToolTip";
}

}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
