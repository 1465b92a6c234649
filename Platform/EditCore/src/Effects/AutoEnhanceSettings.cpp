#include <EditCore/Effects/AutoEnhanceSettings.h>

namespace Zelbor {
namespace DovizIded {

AutoEnhanceSettings::AutoEnhanceSettings() = default;

AutoEnhanceSettings::AutoEnhanceSettings(const Proc::SettingsEffectAutoEnhance& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

AutoEnhanceSettings::~AutoEnhanceSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
