/*
 * Supplies the eraser tool: the brush-effect base under the name ADJUST_SELECT_ERASE, with a minus
 * cursor and its own cursor fill.
 */
#include <TirvaneAdjust/DrawingTool/DrawingToolErase.h>

#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>

#include <TirvanePluginsInt/PaintTools.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

SP<IDrawingTool> DrawingToolErase::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolErase(view, drawer));
}

DrawingToolErase::DrawingToolErase(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBaseBrushEffect(view, drawer, PaintTools::ADJUST_SELECT_ERASE)
{
}

DrawingToolErase::~DrawingToolErase() = default;

void DrawingToolErase::updateCursor()
{
    setTypedCursor(CursorMinus);
}

// The fourth colour component falls as opacity rises: 0 gives 64, 100 gives 155 * 64 / 255 = 38
// (integer division), 255 gives 0. Opacities from 0 to 255 therefore fit the cast.
QColor DrawingToolErase::GetCursorFillColor() const
{
    const int opacity = GetSettings()->GetOpacity();
    return Color::toQColor(Proc::Color(255, 0, 0, static_cast<std::uint8_t>(((255 - opacity) * 64) / 255)));
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
