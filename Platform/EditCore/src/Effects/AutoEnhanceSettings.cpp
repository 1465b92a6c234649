/*
 * Declares the auto enhance effect with its single reflected field, Strength, and defines the
 * settings class that wraps the matching processing settings.
 */
#include <EditCore/Effects/AutoEnhanceSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// The quoted name is separate from the member pointer: renaming the member does not change it.
const EffectDeclaration<AutoEnhanceSettings> AUTO_ENHANCE_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectAutoEnhance>()
        .Add("Strength", &Proc::SettingsEffectAutoEnhance::Strength)
        .Build());

}  // namespace

AutoEnhanceSettings::AutoEnhanceSettings() = default;

AutoEnhanceSettings::AutoEnhanceSettings(const Proc::SettingsEffectAutoEnhance& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

AutoEnhanceSettings::~AutoEnhanceSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
