#include <EditCore/Effects/InverseDiffusionSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<InverseDiffusionSettings> INVERSE_DIFFUSION_SETTINGS_DECLARED;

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
