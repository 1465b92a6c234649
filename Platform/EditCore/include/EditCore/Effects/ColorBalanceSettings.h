#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <MediaCore/Settings/SettingsEffectColorBalance.h>

namespace Zelbor {
namespace DovizIded {

// Brightness, contrast, saturation, hue and gamma.
class EDITCORE_EXPORT ColorBalanceSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectColorBalance, ColorBalanceSettings>
{
public:
    ColorBalanceSettings();
    explicit ColorBalanceSettings(const Proc::SettingsEffectColorBalance& settings);
    // Empty while the first eight values are 0 (the gamma weight is not looked at).
    bool IsEmpty() const override;
    ~ColorBalanceSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
