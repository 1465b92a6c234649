#pragma once

// The effects the adjust panel sends with all twelve of its sliders non-zero, shared by the benchmarks that
// drag them (the editing core's paint benchmark, the adjust tool's).

#include <EditCore/Effects/BalanceLumaSettings.h>
#include <EditCore/Effects/ColorBalanceAutoSettings.h>
#include <EditCore/Effects/ColorBalanceSettings.h>
#include <EditCore/Effects/DetailsEnhanceSettings.h>
#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Effects/InverseDiffusionSettings.h>
#include <EditCore/Effects/SmartBlurSettings.h>
#include <EditCore/Effects/TintTemperatureSettings.h>
#include <EditCore/Effects/VibranceSettings.h>

#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectDetailsEnhance.h>
#include <PictureParams/SettingsEffectInverseDiffusion.h>
#include <PictureParams/SettingsEffectTintTemperature.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>

#include <cmath>

namespace Zelbor {
namespace DovizIded {
namespace Bench {

// The eight effects of the twelve sliders, each at 15 (10 for the sliders that start at 0), brightness at
// the value, as a preview scaled by the factor runs them (1: the full size): the blur radii, which the panel
// sends at 100 whenever a blur amount is set, and the sharpening's edge of 1 scaled.
inline IEffectSettings::List AdjustSliderEffects(int brightness, double scale = 1.0)
{
    Proc::SettingsEffectColorBalance balance;
    balance.Brightness = brightness;
    balance.Contrast = 15;
    balance.Hue = 15;
    Proc::SettingsEffectColorBalanceAuto exposure;
    exposure.Exposure = 15;
    Proc::SettingsEffectBalanceLuma luma;
    luma.Shadows = 15;
    luma.Highlights = 15;
    Proc::SettingsEffectSmartBlur blur;
    blur.LumaRadius = blur.ChromaRadius = static_cast<int>(std::lround(100 * scale));
    blur.LumaBlur = blur.ChromaBlur = 10;
    Proc::SettingsEffectInverseDiffusion sharpen(10.0);
    sharpen.Edge = scale;
    Proc::SettingsEffectTintTemperature tint;
    tint.Tint = 15;
    tint.Temperature = 15;
    Proc::SettingsEffectDetailsEnhance details;
    details.Strength = 10;
    Proc::SettingsEffectVibrance vibrance;
    vibrance.Strength = 15;
    return {IEffectSettings::Ptr(new ColorBalanceSettings(balance)),
            IEffectSettings::Ptr(new ColorBalanceAutoSettings(exposure)),
            IEffectSettings::Ptr(new BalanceLumaSettings(luma)),
            IEffectSettings::Ptr(new SmartBlurSettings(blur)),
            IEffectSettings::Ptr(new InverseDiffusionSettings(sharpen)),
            IEffectSettings::Ptr(new TintTemperatureSettings(tint)),
            IEffectSettings::Ptr(new DetailsEnhanceSettings(details)),
            IEffectSettings::Ptr(new VibranceSettings(vibrance))};
}

}  // namespace Bench
}  // namespace DovizIded
}  // namespace Zelbor
