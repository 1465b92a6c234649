/*
 * Makes the white balance color available by field name and lets the settings be built either from
 * the Proc struct or straight from a color.
 */
#include <EditCore/Effects/WhiteBalanceSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<WhiteBalanceSettings> WHITE_BALANCE_SETTINGS_DECLARED(
    EffectTraits{true, false},
    Reflection::ReflectionBuilder<Proc::SettingsEffectWhiteBalance>()
        .Add("Color", &Proc::SettingsEffectWhiteBalance::Color)
        .Build());

}  // namespace

WhiteBalanceSettings::WhiteBalanceSettings() = default;

WhiteBalanceSettings::WhiteBalanceSettings(const Proc::SettingsEffectWhiteBalance& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

WhiteBalanceSettings::~WhiteBalanceSettings() = default;

WhiteBalanceSettings::WhiteBalanceSettings(const Proc::Color& color)
{
    // The base is default-constructed first, so its settings exist by the time the color is
    // written into them.
    GetSettings().Color = color;
}

}  // namespace DovizIded
}  // namespace Zelbor
