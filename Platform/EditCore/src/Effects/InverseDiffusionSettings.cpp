#include <EditCore/Effects/InverseDiffusionSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<InverseDiffusionSettings> INVERSE_DIFFUSION_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectInverseDiffusion>()
        .Add("Algorithm", &Proc::SettingsEffectInverseDiffusion::Algorithm)
        .Add("Amplitude", &Proc::SettingsEffectInverseDiffusion::Amplitude)
        .Add("Edge", &Proc::SettingsEffectInverseDiffusion::Edge)
        .Add("Alpha", &Proc::SettingsEffectInverseDiffusion::Alpha)
        .Add("Sigma", &Proc::SettingsEffectInverseDiffusion::Sigma)
        .Build());

}  // namespace

InverseDiffusionSettings::InverseDiffusionSettings()
    : EffectSettingsOneInputReflection(Proc::SettingsEffectInverseDiffusion(0.0))
{
}

InverseDiffusionSettings::InverseDiffusionSettings(const Proc::SettingsEffectInverseDiffusion& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

InverseDiffusionSettings::~InverseDiffusionSettings() = default;

bool InverseDiffusionSettings::IsEmpty() const
{
    const Proc::SettingsEffectInverseDiffusion& s = GetSettings();
    return Proc::Settings::IsNear(0.0, s.Amplitude);
}

}  // namespace DovizIded
}  // namespace Zelbor
