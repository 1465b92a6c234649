/*
 * Wraps the implode settings, an amount and a mode, and declares them with default traits. The
 * Strength alias applies to Amount and must stay right after it, before Mode is added.
 */
#include <EditCore/Effects/ImplodeSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<ImplodeSettings> IMPLODE_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectImplode>()
        .Add("Amount", &Proc::SettingsEffectImplode::Amount)
        .Alias("Strength")
        .Add("Mode", &Proc::SettingsEffectImplode::Mode)
        .Build());

}  // namespace

// Objects made by class id start from amount 0 in pinch mode.
ImplodeSettings::ImplodeSettings()
    : EffectSettingsOneInputReflection(
          Proc::SettingsEffectImplode(0.0, Proc::SettingsEffectImplode::MODE_PINCH))
{
}

ImplodeSettings::ImplodeSettings(const Proc::SettingsEffectImplode& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

ImplodeSettings::~ImplodeSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
