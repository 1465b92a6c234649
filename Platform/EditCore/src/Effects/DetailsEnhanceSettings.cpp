#include <EditCore/Effects/DetailsEnhanceSettings.h>

namespace Zelbor {
namespace DovizIded {

DetailsEnhanceSettings::DetailsEnhanceSettings() = default;

DetailsEnhanceSettings::DetailsEnhanceSettings(const Proc::SettingsEffectDetailsEnhance& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DetailsEnhanceSettings::~DetailsEnhanceSettings() = default;

bool DetailsEnhanceSettings::IsEmpty() const
{
    const Proc::SettingsEffectDetailsEnhance& s = GetSettings();
    return s.Strength == 0;
}

}  // namespace DovizIded
}  // namespace Zelbor
