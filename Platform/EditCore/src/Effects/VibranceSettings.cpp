#include <EditCore/Effects/VibranceSettings.h>

namespace Zelbor {
namespace DovizIded {

VibranceSettings::VibranceSettings() = default;

VibranceSettings::VibranceSettings(const Proc::SettingsEffectVibrance& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

VibranceSettings::~VibranceSettings() = default;

bool VibranceSettings::IsEmpty() const
{
    const Proc::SettingsEffectVibrance& s = GetSettings();
    return s.Strength == 0;
}

}  // namespace DovizIded
}  // namespace Zelbor
