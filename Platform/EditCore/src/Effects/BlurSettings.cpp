#include <EditCore/Effects/BlurSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<BlurSettings> BLUR_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectBlur>()
        .Add("Algorithm", &Proc::SettingsEffectBlur::Algorithm)
        .Add("Steps", &Proc::SettingsEffectBlur::Steps)
        .Add("SigmaX", &Proc::SettingsEffectBlur::SigmaX)
        .Add("SigmaY", &Proc::SettingsEffectBlur::SigmaY)
        .Add("ChromaSteps", &Proc::SettingsEffectBlur::ChromaSteps)
        .Add("ChromaSigmaX", &Proc::SettingsEffectBlur::ChromaSigmaX)
        .Add("ChromaSigmaY", &Proc::SettingsEffectBlur::ChromaSigmaY)
        .Build());

}  // namespace

BlurSettings::BlurSettings() = default;

BlurSettings::BlurSettings(const Proc::SettingsEffectBlur& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

BlurSettings::~BlurSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
