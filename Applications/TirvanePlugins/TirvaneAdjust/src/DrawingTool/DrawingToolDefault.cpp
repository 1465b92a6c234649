/*
 * Supplies the tool for the ADJUST_DEFAULT mode, built on the same brush-effect base as the
 * selecting tools.
 */
#include <TirvaneAdjust/DrawingTool/DrawingToolDefault.h>

#include <TirvanePluginsInt/PaintTools.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

SP<IDrawingTool> DrawingToolDefault::Create(QGraphicsView& view,
                                            const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolDefault(view, drawer));
}

DrawingToolDefault::DrawingToolDefault(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBaseBrushEffect(view, drawer, PaintTools::ADJUST_DEFAULT)
{
}

DrawingToolDefault::~DrawingToolDefault() = default;

void DrawingToolDefault::updateCursor()
{
    // A stock Qt shape, set directly; the brush, wand and eraser go through setTypedCursor of the
    // base instead.
    setCursor(Qt::ArrowCursor);
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
