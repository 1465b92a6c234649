#include <EditCore/Effects/ImplodeSettings.h>

namespace Zelbor {
namespace DovizIded {

ImplodeSettings::ImplodeSettings()
    : EffectSettingsOneInputReflection(
          Proc::SettingsEffectImplode(0.0, Proc::SettingsEffectImplode::MODE_PINCH))
{
}

ImplodeSettings::ImplodeSettings(const Proc::SettingsEffectImplode& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

ImplodeSettings::~ImplodeSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
