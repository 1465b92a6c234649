#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsImpl.h>

#include <PictureParams/SettingsEffectAutoGlareRemove.h>

namespace Zelbor {
namespace DovizIded {

// The removal of glare from one face.
class EDITCORE_EXPORT AutoGlareRemoveSettings
    : public EffectSettingsImpl<Proc::SettingsEffectAutoGlareRemove, AutoGlareRemoveSettings>
{
public:
    AutoGlareRemoveSettings();
    explicit AutoGlareRemoveSettings(const Proc::SettingsEffectAutoGlareRemove& settings);
    ~AutoGlareRemoveSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
