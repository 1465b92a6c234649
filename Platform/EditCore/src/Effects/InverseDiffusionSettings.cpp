#include <EditCore/Effects/InverseDiffusionSettings.h>

namespace Zelbor {
namespace DovizIded {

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
