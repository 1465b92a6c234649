#include <EditCore/Effects/ImplodeSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<ImplodeSettings> IMPLODE_SETTINGS_DECLARED;

}  // namespace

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
