/*
 * Supplies the brush tool of the adjust plug-in: the shared brush-effect base gets the view, the
 * drawer and the name ADJUST_SELECT_BRUSH, and the code here adds the plus form of the base's
 * typed cursor.
 */
#include <TirvaneAdjust/DrawingTool/DrawingToolBrush.h>

#include <TirvanePluginsInt/PaintTools.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

SP<IDrawingTool> DrawingToolBrush::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolBrush(view, drawer));
}

DrawingToolBrush::DrawingToolBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBaseBrushEffect(view, drawer, PaintTools::ADJUST_SELECT_BRUSH)
{
}

DrawingToolBrush::~DrawingToolBrush() = default;

void DrawingToolBrush::updateCursor()
{
    setTypedCursor(CursorPlus);
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
