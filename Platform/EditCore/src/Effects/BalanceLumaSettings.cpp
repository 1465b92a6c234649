/*
 * Declares the luma balance effect with its traits and reflected fields, and defines its settings
 * class. AutoContrast matters twice: it decides whether the effect counts as per-pixel, and it
 * keeps IsEmpty from reporting an effect without work.
 */
#include <EditCore/Effects/BalanceLumaSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// One table on the luma: per-pixel unless the automatic contrast measures the whole frame.
const EffectDeclaration<BalanceLumaSettings> BALANCE_LUMA_SETTINGS_DECLARED(
    EffectTraits(true, false,
                 [](const Proc::Settings& settings) {
                     // The cast is to a reference, so settings of another type throw
                     // std::bad_cast.
                     return !dynamic_cast<const Proc::SettingsEffectBalanceLuma&>(settings).AutoContrast;
                 }),
    Reflection::ReflectionBuilder<Proc::SettingsEffectBalanceLuma>()
        .Add("Shadows", &Proc::SettingsEffectBalanceLuma::Shadows)
        .Add("Highlights", &Proc::SettingsEffectBalanceLuma::Highlights)
        .Add("Exposure", &Proc::SettingsEffectBalanceLuma::Exposure)
        .Add("AutoContrast", &Proc::SettingsEffectBalanceLuma::AutoContrast)
        .Build());

}  // namespace

BalanceLumaSettings::BalanceLumaSettings() = default;

BalanceLumaSettings::BalanceLumaSettings(const Proc::SettingsEffectBalanceLuma& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

BalanceLumaSettings::~BalanceLumaSettings() = default;

// With the three numbers at 0 and AutoContrast on, the result is false.
bool BalanceLumaSettings::IsEmpty() const
{
    const Proc::SettingsEffectBalanceLuma& s = GetSettings();
    return s.Shadows == 0 && s.Highlights == 0 && s.Exposure == 0 && !s.AutoContrast;
}

}  // namespace DovizIded
}  // namespace Zelbor
