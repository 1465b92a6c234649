/*
 * Declares the colour reduction effect with its two reflected fields, RatioThreshold and Channel,
 * and defines the settings class around the processing settings.
 */
#include <EditCore/Effects/ColorReduceSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// Only the field list is passed, with no traits, unlike the colour balance declarations.
const EffectDeclaration<ColorReduceSettings> COLOR_REDUCE_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectColorReduce>()
        .Add("RatioThreshold", &Proc::SettingsEffectColorReduce::RatioThreshold)
        .Add("Channel", &Proc::SettingsEffectColorReduce::Channel)
        .Build());

}  // namespace

ColorReduceSettings::ColorReduceSettings() = default;

ColorReduceSettings::ColorReduceSettings(const Proc::SettingsEffectColorReduce& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

ColorReduceSettings::~ColorReduceSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
