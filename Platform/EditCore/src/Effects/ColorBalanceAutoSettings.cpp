#include <EditCore/Effects/ColorBalanceAutoSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<ColorBalanceAutoSettings> COLOR_BALANCE_AUTO_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectColorBalanceAuto>()
        .Add("ChannelStretch", &Proc::SettingsEffectColorBalanceAuto::ChannelStretch)
        .Add("LumaStretch", &Proc::SettingsEffectColorBalanceAuto::LumaStretch)
        .Add("Exposure", &Proc::SettingsEffectColorBalanceAuto::Exposure)
        .Build());

}  // namespace

ColorBalanceAutoSettings::ColorBalanceAutoSettings() = default;

ColorBalanceAutoSettings::ColorBalanceAutoSettings(const Proc::SettingsEffectColorBalanceAuto& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

ColorBalanceAutoSettings::~ColorBalanceAutoSettings() = default;

bool ColorBalanceAutoSettings::IsEmpty() const
{
    const Proc::SettingsEffectColorBalanceAuto& s = GetSettings();
    return !s.ChannelStretch && !s.LumaStretch && s.Exposure == 0;
}

}  // namespace DovizIded
}  // namespace Zelbor
