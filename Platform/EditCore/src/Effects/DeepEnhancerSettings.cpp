/*
 * Declares the deep enhancer effect and defines its settings class on the one-input reflection
 * base.
 */
#include <EditCore/Effects/DeepEnhancerSettings.h>

#include "Effects/EffectDeclaration.h"
#include "Reflection/NeuralFields.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// Uses the same NeuralProcessor helper as the deep denoiser, so their field lists change together.
const EffectDeclaration<DeepEnhancerSettings> DEEP_ENHANCER_SETTINGS_DECLARED(
    Reflection::NeuralProcessor<Proc::SettingsEffectDeepEnhancer>());

}  // namespace

DeepEnhancerSettings::DeepEnhancerSettings() = default;

DeepEnhancerSettings::DeepEnhancerSettings(const Proc::SettingsEffectDeepEnhancer& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DeepEnhancerSettings::~DeepEnhancerSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
