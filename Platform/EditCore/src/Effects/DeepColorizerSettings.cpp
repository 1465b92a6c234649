/*
 * Declares the deep colorizer effect and defines its settings class on the one-input reflection
 * base.
 */
#include <EditCore/Effects/DeepColorizerSettings.h>

#include "Effects/EffectDeclaration.h"
#include "Reflection/NeuralFields.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// The fields come from the Neural helper shared with the deep restorer, so a change there affects
// both.
const EffectDeclaration<DeepColorizerSettings> DEEP_COLORIZER_SETTINGS_DECLARED(
    Reflection::Neural<Proc::SettingsEffectDeepColorizer>().Build());

}  // namespace

DeepColorizerSettings::DeepColorizerSettings() = default;

DeepColorizerSettings::DeepColorizerSettings(const Proc::SettingsEffectDeepColorizer& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DeepColorizerSettings::~DeepColorizerSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
