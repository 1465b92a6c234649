/*
 * Declares the deep denoiser effect and defines its settings class on the one-input reflection
 * base.
 */
#include <EditCore/Effects/DeepDenoiserSettings.h>

#include "Effects/EffectDeclaration.h"
#include "Reflection/NeuralFields.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// NeuralProcessor's result is passed directly, without the Build call that Neural needs.
const EffectDeclaration<DeepDenoiserSettings> DEEP_DENOISER_SETTINGS_DECLARED(
    Reflection::NeuralProcessor<Proc::SettingsEffectDeepDenoiser>());

}  // namespace

DeepDenoiserSettings::DeepDenoiserSettings() = default;

DeepDenoiserSettings::DeepDenoiserSettings(const Proc::SettingsEffectDeepDenoiser& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DeepDenoiserSettings::~DeepDenoiserSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
