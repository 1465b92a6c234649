/*
 * A brush tool that leaves the painting to DrawingToolBaseBrush and sets the minus cursor.
 */
#include <TirvaneRetouch/DrawingTool/DrawingToolErase.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

DrawingToolErase::DrawingToolErase(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBaseBrush(view, drawer)
{
    // Inside a constructor C++ calls this class's version, even if a subclass overrides
    // updateCursor.
    updateCursor();
}

DrawingToolErase::~DrawingToolErase() = default;

SP<IDrawingTool> DrawingToolErase::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolErase(view, drawer));
}

void DrawingToolErase::updateCursor()
{
    setTypedCursor(CursorMinus);
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
