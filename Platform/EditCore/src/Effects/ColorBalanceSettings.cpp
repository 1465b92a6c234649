/*
 * Declares the manual colour balance with fixed traits and its reflected fields, and defines its
 * settings class. Unlike the automatic variants, it passes no predicate on the settings along with
 * the traits.
 */
#include <EditCore/Effects/ColorBalanceSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// Under the parameter names the preset files use.
const EffectDeclaration<ColorBalanceSettings> COLOR_BALANCE_SETTINGS_DECLARED(
    EffectTraits{true, false}, Reflection::ReflectionBuilder<Proc::SettingsEffectColorBalance>()
                                   .Add("Brightness", &Proc::SettingsEffectColorBalance::Brightness)
                                   .Add("Contrast", &Proc::SettingsEffectColorBalance::Contrast)
                                   .Add("Saturation", &Proc::SettingsEffectColorBalance::Saturation)
                                   .Add("Hue", &Proc::SettingsEffectColorBalance::Hue)
                                   .Add("Gamma", &Proc::SettingsEffectColorBalance::Gamma)
                                   .Add("GammaRed", &Proc::SettingsEffectColorBalance::GammaRed)
                                   .Add("GammaGreen", &Proc::SettingsEffectColorBalance::GammaGreen)
                                   .Add("GammaBlue", &Proc::SettingsEffectColorBalance::GammaBlue)
                                   .Add("GammaWeight", &Proc::SettingsEffectColorBalance::GammaWeight)
                                   .Build());

}  // namespace

ColorBalanceSettings::ColorBalanceSettings() = default;

ColorBalanceSettings::ColorBalanceSettings(const Proc::SettingsEffectColorBalance& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

ColorBalanceSettings::~ColorBalanceSettings() = default;

// Zero is the neutral value of every field tested here, the gammas included, so a Gamma of 1
// counts as a change. GammaWeight is reflected but not tested: settings with only a weight set are
// still empty. A new field that changes the picture by itself has to join this test, or settings
// using only that field would be reported as empty.
bool ColorBalanceSettings::IsEmpty() const
{
    const Proc::SettingsEffectColorBalance& s = GetSettings();
    return s.Brightness == 0 && s.Contrast == 0 && s.Saturation == 0 && s.Hue == 0 && s.Gamma == 0 &&
           s.GammaRed == 0 && s.GammaGreen == 0 && s.GammaBlue == 0;
}

}  // namespace DovizIded
}  // namespace Zelbor
