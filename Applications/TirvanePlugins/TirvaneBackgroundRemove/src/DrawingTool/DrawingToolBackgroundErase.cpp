/*
 * Gives the DrawingToolBackground base a minus cursor and, unlike the brush tool, leaves the
 * cursor's fill colour to the base. It passes the base the same true as the brush tool does, where
 * the refine tool passes false.
 */
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackgroundErase.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

SP<IDrawingTool> DrawingToolBackgroundErase::Create(QGraphicsView& view,
                                                    const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolBackgroundErase(view, drawer));
}

DrawingToolBackgroundErase::DrawingToolBackgroundErase(QGraphicsView& view,
                                                       const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBackground(view, drawer, true)
{
}

DrawingToolBackgroundErase::~DrawingToolBackgroundErase() = default;

void DrawingToolBackgroundErase::updateCursor()
{
    setTypedCursor(CursorMinus);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
