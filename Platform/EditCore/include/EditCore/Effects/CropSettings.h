/*
 * Wraps one crop value as an effect object, leaving cloning, comparison and serialization to the
 * inherited template.
 */
#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInput.h>

#include <MediaCore/Settings/SettingsEffectCrop.h>

namespace Zelbor {
namespace DovizIded {

// One crop.
class EDITCORE_EXPORT CropSettings : public EffectSettingsOneInput<Proc::SettingsEffectCrop, CropSettings>
{
public:
    CropSettings();
    // Explicit, so a bare crop value is not silently converted to an effect object.
    explicit CropSettings(const Proc::SettingsEffectCrop& settings);
    ~CropSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
