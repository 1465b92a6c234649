#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsTwoInputReflection.h>

#include <PictureParams/SettingsEffectRemoveBackground.h>

namespace Zelbor {
namespace DovizIded {

// The cut-out of the object of the mask with its edge treatment and placement.
class EDITCORE_EXPORT RemoveBackgroundSettings
    : public EffectSettingsTwoInputReflection<Proc::SettingsEffectRemoveBackground, RemoveBackgroundSettings>
{
public:
    RemoveBackgroundSettings();
    explicit RemoveBackgroundSettings(const Proc::SettingsEffectRemoveBackground& settings);
    ~RemoveBackgroundSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
