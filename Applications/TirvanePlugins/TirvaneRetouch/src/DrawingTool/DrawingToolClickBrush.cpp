/*
 * Turns one left click into one complete stroke on the drawer: start, optional effects, stop, all
 * at the clicked point. Subclasses change what a click does by overriding GetEffectsForClick,
 * without touching the mouse handling.
 */
#include <TirvaneRetouch/DrawingTool/DrawingToolClickBrush.h>

#include <TirvaneUtil/Utils/LoggedCall.h>

#include <QGraphicsView>
#include <QMouseEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

DrawingToolClickBrush::DrawingToolClickBrush(QGraphicsView& view,
                                             const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolEmpty(view, drawer)
{
    updateCursor();
}

DrawingToolClickBrush::~DrawingToolClickBrush() = default;

SP<IDrawingTool> DrawingToolClickBrush::Create(QGraphicsView& view,
                                               const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolClickBrush(view, drawer));
}

void DrawingToolClickBrush::updateCursor()
{
    setTypedCursor(CursorPlain);
}

// Returns false, leaving the press unhandled, for other buttons and for points outside the scene
// rectangle. Once a click is accepted the result is true, whatever the painting did.
bool DrawingToolClickBrush::HandleMousePressEvent(QMouseEvent* event)
{
    const QPointF point = m_view.mapToScene(event->pos());
    if (event->button() != Qt::LeftButton || !m_view.sceneRect().contains(point))
        return false;
    // Kept as a copy so that the busy cursor can be undone after the call below.
    const QCursor cursor = m_view.viewport()->cursor();
    m_view.viewport()->setCursor(Qt::BusyCursor);
    const int x = static_cast<int>(point.x());
    const int y = static_cast<int>(point.y());
    // A failing dab changes nothing; the click still belongs to the tool.
    LoggedCall("Painting a retouch click", [this, &point, x, y] {
        m_drawer->PaintStart(x, y);
        const std::vector<DovizIded::IEffectSettings::Ptr> effects = GetEffectsForClick(point);
        // With no effects, as from this class's own GetEffectsForClick, the stroke is just
        // PaintStart and PaintStop at the same pixel.
        if (!effects.empty()) {
            DovizIded::EffectsSettings package;
            package.GetEffects() = effects;
            m_drawer->PaintEffect(package, true);
        }
        m_drawer->PaintStop(x, y, false);
    });
    m_view.viewport()->setCursor(cursor);
    return true;
}

std::vector<DovizIded::IEffectSettings::Ptr> DrawingToolClickBrush::GetEffectsForClick(const QPointF&) const
{
    return {};
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
