#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectTintTemperature.h>

namespace Zelbor {
namespace DovizIded {

// Tint and colour temperature.
class EDITCORE_EXPORT TintTemperatureSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectTintTemperature, TintTemperatureSettings>
{
public:
    TintTemperatureSettings();
    explicit TintTemperatureSettings(const Proc::SettingsEffectTintTemperature& settings);
    // Empty while tint and temperature are 0.
    bool IsEmpty() const override;
    ~TintTemperatureSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
