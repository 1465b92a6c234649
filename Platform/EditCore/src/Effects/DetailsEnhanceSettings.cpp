#include <EditCore/Effects/DetailsEnhanceSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<DetailsEnhanceSettings> DETAILS_ENHANCE_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectDetailsEnhance>()
        .Add("Strength", &Proc::SettingsEffectDetailsEnhance::Strength)
        .Build());

}  // namespace

DetailsEnhanceSettings::DetailsEnhanceSettings() = default;

DetailsEnhanceSettings::DetailsEnhanceSettings(const Proc::SettingsEffectDetailsEnhance& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DetailsEnhanceSettings::~DetailsEnhanceSettings() = default;

bool DetailsEnhanceSettings::IsEmpty() const
{
    const Proc::SettingsEffectDetailsEnhance& s = GetSettings();
    return s.Strength == 0;
}

}  // namespace DovizIded
}  // namespace Zelbor
