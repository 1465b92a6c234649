/*
 * A click tool that reduces the local luma in a square around the clicked point, sized by the
 * current brush. The press and the stroke are handled by DrawingToolClickBrush.
 */
#include <TirvaneRetouch/DrawingTool/DrawingToolGlareRemove.h>

#include <EditCore/Effects/ReduceLocalLumaSettings.h>

#include <PictureParams/SettingsEffectReduceLocalLuma.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

DrawingToolGlareRemove::DrawingToolGlareRemove(QGraphicsView& view,
                                               const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolClickBrush(view, drawer)
{
}

DrawingToolGlareRemove::~DrawingToolGlareRemove() = default;

SP<IDrawingTool> DrawingToolGlareRemove::Create(QGraphicsView& view,
                                                const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolGlareRemove(view, drawer));
}

std::vector<DovizIded::IEffectSettings::Ptr> DrawingToolGlareRemove::GetEffectsForClick(
    const QPointF& point) const
{
    const int size = static_cast<int>(m_drawer->GetBrush()->GetSize());
    const int x = static_cast<int>(point.x());
    const int y = static_cast<int>(point.y());
    // Centres the square on the click with integer halves. A click at (100, 50) with size 21 gives
    // a corner at (90, 40) and sides of 21; the fraction of the point is dropped before this.
    const Proc::SettingsEffectReduceLocalLuma region(x - size / 2, y - size / 2, size, size, 1.0);
    return {DovizIded::IEffectSettings::Ptr(new DovizIded::ReduceLocalLumaSettings(region))};
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
