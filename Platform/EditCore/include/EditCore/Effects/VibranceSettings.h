/*
 * Wraps the media library's vibrance record as an effect's settings, handing its own type to the
 * one-input base template and overriding the emptiness test.
 */
#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectVibrance.h>

namespace Zelbor {
namespace DovizIded {

// Vibrance.
class EDITCORE_EXPORT VibranceSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectVibrance, VibranceSettings>
{
public:
    VibranceSettings();
    // Explicit, so a bare record never turns into effect settings by implicit conversion.
    explicit VibranceSettings(const Proc::SettingsEffectVibrance& settings);
    // Empty while the strength is 0.
    bool IsEmpty() const override;
    ~VibranceSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
