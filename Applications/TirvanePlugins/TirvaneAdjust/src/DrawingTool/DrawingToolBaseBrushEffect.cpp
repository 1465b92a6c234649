#include <TirvaneAdjust/DrawingTool/DrawingToolBaseBrushEffect.h>

#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>

#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <map>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

DrawingToolBaseBrushEffect::DrawingToolBaseBrushEffect(QGraphicsView& view,
                                                       const SP<DovizIded::IDovizIdedDrawer>& drawer,
                                                       const std::string& name)
    : TirvaneDrawingTools::DrawingToolBaseBrushEffect(view, drawer, name)
{
}

DrawingToolBaseBrushEffect::~DrawingToolBaseBrushEffect() = default;

QColor DrawingToolBaseBrushEffect::GetCursorFillColor() const
{
    const int opacity = GetSettings()->GetOpacity();
    return Color::toQColor(Proc::Color(255, 0, 0, static_cast<std::uint8_t>((opacity * 64) / 255)));
}

void DrawingToolBaseBrushEffect::OnClearSelection()
{
    try {
        DovizIded::EffectsSettings settings;
        settings.GetEffects().push_back(DovizIded::IEffectSettings::Ptr(new DovizIded::EmptySettings()));
        settings.GetPackage().SetName(
            m_drawer->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetName());
        m_drawer->ApplyEffectsSettings(settings, std::map<std::string, int>());
    } catch (...) {
        EndAfterFailure(boost::current_exception(), false, "The selection could not be cleared");
    }
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
