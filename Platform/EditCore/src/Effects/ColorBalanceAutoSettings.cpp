/*
 * Declares the automatic colour balance with its traits and reflected fields, and defines its
 * settings class. The two stretch flags steer both the per-pixel predicate and IsEmpty, whereas
 * Exposure counts only for IsEmpty.
 */
#include <EditCore/Effects/ColorBalanceAutoSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// One table per channel: per-pixel unless a stretch measures the whole frame's histograms first.
const EffectDeclaration<ColorBalanceAutoSettings> COLOR_BALANCE_AUTO_SETTINGS_DECLARED(
    EffectTraits(true, false,
                 [](const Proc::Settings& settings) {
                     const auto& s = dynamic_cast<const Proc::SettingsEffectColorBalanceAuto&>(settings);
                     // Either stretch alone makes this false. An Exposure of 10 with both
                     // stretches off stays per-pixel.
                     return !s.ChannelStretch && !s.LumaStretch;
                 }),
    Reflection::ReflectionBuilder<Proc::SettingsEffectColorBalanceAuto>()
        .Add("ChannelStretch", &Proc::SettingsEffectColorBalanceAuto::ChannelStretch)
        .Add("LumaStretch", &Proc::SettingsEffectColorBalanceAuto::LumaStretch)
        .Add("Exposure", &Proc::SettingsEffectColorBalanceAuto::Exposure)
        .Build());

}  // namespace

ColorBalanceAutoSettings::ColorBalanceAutoSettings() = default;

ColorBalanceAutoSettings::ColorBalanceAutoSettings(const Proc::SettingsEffectColorBalanceAuto& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

ColorBalanceAutoSettings::~ColorBalanceAutoSettings() = default;

// Stricter than the per-pixel predicate: that same Exposure of 10 with no stretch is per-pixel,
// yet not empty.
bool ColorBalanceAutoSettings::IsEmpty() const
{
    const Proc::SettingsEffectColorBalanceAuto& s = GetSettings();
    return !s.ChannelStretch && !s.LumaStretch && s.Exposure == 0;
}

}  // namespace DovizIded
}  // namespace Zelbor
