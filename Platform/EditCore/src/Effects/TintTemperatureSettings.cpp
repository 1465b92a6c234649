/*
 * Makes the tint and temperature settings available by field name and reports when they would
 * change nothing. The declaration object is built during static initialization, while IsEmpty
 * reads the values through GetSettings.
 */
#include <EditCore/Effects/TintTemperatureSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<TintTemperatureSettings> TINT_TEMPERATURE_SETTINGS_DECLARED(
    EffectTraits{true, false}, Reflection::ReflectionBuilder<Proc::SettingsEffectTintTemperature>()
                                   .Add("Tint", &Proc::SettingsEffectTintTemperature::Tint)
                                   .Add("Temperature", &Proc::SettingsEffectTintTemperature::Temperature)
                                   .Build());

}  // namespace

TintTemperatureSettings::TintTemperatureSettings() = default;

TintTemperatureSettings::TintTemperatureSettings(const Proc::SettingsEffectTintTemperature& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

TintTemperatureSettings::~TintTemperatureSettings() = default;

bool TintTemperatureSettings::IsEmpty() const
{
    const Proc::SettingsEffectTintTemperature& s = GetSettings();
    // Both values must be exactly zero: a Tint of 0 with a Temperature of 5 is not empty.
    return s.Tint == 0 && s.Temperature == 0;
}

}  // namespace DovizIded
}  // namespace Zelbor
