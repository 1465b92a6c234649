/*
 * A brush tool that leaves the painting to DrawingToolBaseBrush and sets the plus cursor.
 */
#include <TirvaneRetouch/DrawingTool/DrawingToolBrush.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

DrawingToolBrush::DrawingToolBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBaseBrush(view, drawer)
{
    // Inside a constructor C++ calls this class's version, even if a subclass overrides
    // updateCursor.
    updateCursor();
}

DrawingToolBrush::~DrawingToolBrush() = default;

SP<IDrawingTool> DrawingToolBrush::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolBrush(view, drawer));
}

void DrawingToolBrush::updateCursor()
{
    setTypedCursor(CursorPlus);
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
