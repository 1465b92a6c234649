/*
 * Gives the selection eraser its minus cursor; presses and strokes are handled by
 * DrawingToolSelectionBase, and RudidPlugin pairs the tool with the painter that works on the
 * selection.
 */
#include <TirvaneObjectRemove/DrawingTool/DrawingToolErase.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

SP<IDrawingTool> DrawingToolErase::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolErase(view, drawer));
}

DrawingToolErase::DrawingToolErase(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolSelectionBase(view, drawer)
{
}

DrawingToolErase::~DrawingToolErase() = default;

void DrawingToolErase::updateCursor()
{
    setTypedCursor(CursorMinus);
}

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
