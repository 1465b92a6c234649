/*
 * Declares the directional area deformation with its reflected fields and defines its settings
 * class on the one-input reflection base.
 */
#include <EditCore/Effects/DirectionalAreaDeformationSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// Alias applies to the field added just before it, so "Strength" is a second name for Amount. An
// Add placed between the two would move the alias to another field.
const EffectDeclaration<DirectionalAreaDeformationSettings> DIRECTIONAL_AREA_DEFORMATION_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectDirectionalAreaDeformation>()
        .Add("Amount", &Proc::SettingsEffectDirectionalAreaDeformation::Amount)
        .Alias("Strength")
        .Add("Area", &Proc::SettingsEffectDirectionalAreaDeformation::Area)
        .Add("Option", &Proc::SettingsEffectDirectionalAreaDeformation::Option)
        .Build());

}  // namespace

// Starts from processing settings built with an explicit 0.0, where the neighbouring effects
// default this constructor.
DirectionalAreaDeformationSettings::DirectionalAreaDeformationSettings()
    : EffectSettingsOneInputReflection(Proc::SettingsEffectDirectionalAreaDeformation(0.0))
{
}

DirectionalAreaDeformationSettings::DirectionalAreaDeformationSettings(
    const Proc::SettingsEffectDirectionalAreaDeformation& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DirectionalAreaDeformationSettings::~DirectionalAreaDeformationSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
