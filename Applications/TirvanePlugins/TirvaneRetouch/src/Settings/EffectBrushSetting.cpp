/*
 * Paints with a fixed list of effects by packing them, together with the item's names, reset index
 * and tool, into the settings of an effect-blending painter.
 */
#include <TirvaneRetouch/Settings/EffectBrushSetting.h>

#include <EditCore/Painters/SettingsPainterEffectBlenderBase.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

EffectBrushSetting::EffectBrushSetting(Initializer&& initializer,
                                       const std::vector<DovizIded::IEffectSettings::Ptr>& effects)
    : EffectSetting(std::move(initializer), effects)
{
}

EffectBrushSetting::~EffectBrushSetting() = default;

void EffectBrushSetting::SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                                              const std::string& mode)
{
    RetouchSetting::SettingsProviderImpl(painter, mode);
    // A painter of any other kind makes this cast throw std::bad_cast, after the base class has
    // already handled it but before any package is built or set.
    auto& blender = dynamic_cast<DovizIded::SettingsPainterEffectBlenderBase&>(*painter);
    DovizIded::EffectsSettings package = CreateEffectSettings();
    package.GetPackage().SetPaintModeName(mode);
    package.GetPackage().SetName(GetPackageName());
    package.GetPackage().SetItemName(m_name);
    // Where the item's run began, so that the stroke's step counts as the item's unapplied painting.
    package.GetPackage().SetResetIndex(m_resetIndex);
    package.GetPackage().SetCurrentTool(DovizIded::IToolsId::Retouch);
    blender.SetEffectsSettings(package);
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
