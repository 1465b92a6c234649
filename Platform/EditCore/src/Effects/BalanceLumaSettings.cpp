#include <EditCore/Effects/BalanceLumaSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<BalanceLumaSettings> BALANCE_LUMA_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectBalanceLuma>()
        .Add("Shadows", &Proc::SettingsEffectBalanceLuma::Shadows)
        .Add("Highlights", &Proc::SettingsEffectBalanceLuma::Highlights)
        .Add("Exposure", &Proc::SettingsEffectBalanceLuma::Exposure)
        .Add("AutoContrast", &Proc::SettingsEffectBalanceLuma::AutoContrast)
        .Build());

}  // namespace

BalanceLumaSettings::BalanceLumaSettings() = default;

BalanceLumaSettings::BalanceLumaSettings(const Proc::SettingsEffectBalanceLuma& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

BalanceLumaSettings::~BalanceLumaSettings() = default;

bool BalanceLumaSettings::IsEmpty() const
{
    const Proc::SettingsEffectBalanceLuma& s = GetSettings();
    return s.Shadows == 0 && s.Highlights == 0 && s.Exposure == 0 && !s.AutoContrast;
}

}  // namespace DovizIded
}  // namespace Zelbor
