/*
 * Makes the vibrance setting available by field name, through a declaration object built during
 * static initialization, and reports when it has no effect to apply.
 */
#include <EditCore/Effects/VibranceSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<VibranceSettings> VIBRANCE_SETTINGS_DECLARED(
    EffectTraits{true, false}, Reflection::ReflectionBuilder<Proc::SettingsEffectVibrance>()
                                   .Add("Strength", &Proc::SettingsEffectVibrance::Strength)
                                   .Build());

}  // namespace

VibranceSettings::VibranceSettings() = default;

VibranceSettings::VibranceSettings(const Proc::SettingsEffectVibrance& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

VibranceSettings::~VibranceSettings() = default;

bool VibranceSettings::IsEmpty() const
{
    const Proc::SettingsEffectVibrance& s = GetSettings();
    // Only exactly zero counts as empty; a negative Strength is still an adjustment.
    return s.Strength == 0;
}

}  // namespace DovizIded
}  // namespace Zelbor
