/*
 * Declares the keys and traits of the chroma replacement effect through a namespace-scope object
 * and defines the settings class that goes with them. Both constructors work through the one-input
 * reflection base: one hands it a settings object made on the spot, the other the caller's.
 */
#include <EditCore/Effects/ReplaceChromaSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// Not banded: its mask comes from a scaled copy of the whole frame and it samples one position of it.
const EffectDeclaration<ReplaceChromaSettings> REPLACE_CHROMA_SETTINGS_DECLARED(
    EffectTraits{false, false},
    Reflection::ReflectionBuilder<Proc::SettingsEffectReplaceChroma>()
        .Add("ReplacementColor", &Proc::SettingsEffectReplaceChroma::ReplacementColor)
        .Add("KeyColor", &Proc::SettingsEffectReplaceChroma::KeyColor)
        .Add("BlendOpacity", &Proc::SettingsEffectReplaceChroma::BlendOpacity)
        .Add("MaskHigh", &Proc::SettingsEffectReplaceChroma::MaskHigh)
        .Add("MaskLow", &Proc::SettingsEffectReplaceChroma::MaskLow)
        .Add("InnerRadius", &Proc::SettingsEffectReplaceChroma::InnerRadius)
        .Add("OuterRadius", &Proc::SettingsEffectReplaceChroma::OuterRadius)
        .Add("UseColorDistance", &Proc::SettingsEffectReplaceChroma::UseColorDistance)
        .Add("KeepLuma", &Proc::SettingsEffectReplaceChroma::KeepLuma)
        .Add("MatchBrightness", &Proc::SettingsEffectReplaceChroma::MatchBrightness)
        .Add("SampleX", &Proc::SettingsEffectReplaceChroma::SampleX)
        .Add("SampleY", &Proc::SettingsEffectReplaceChroma::SampleY)
        .Build());

}  // namespace

// The settings object is constructed explicitly from two default colours, and the constructor
// called here decides what the remaining fields start with.
ReplaceChromaSettings::ReplaceChromaSettings()
    : EffectSettingsOneInputReflection(Proc::SettingsEffectReplaceChroma(Proc::Color(), Proc::Color()))
{
}

ReplaceChromaSettings::ReplaceChromaSettings(const Proc::SettingsEffectReplaceChroma& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

// Defined here and not in the header, so code that destroys such an object links against this
// file, which also brings in the declaration above.
ReplaceChromaSettings::~ReplaceChromaSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
