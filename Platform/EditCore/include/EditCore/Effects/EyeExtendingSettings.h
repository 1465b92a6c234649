#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsImpl.h>

#include <PictureParams/SettingsEffectEyeExtending.h>

namespace Zelbor {
namespace DovizIded {

// The widening of both eyes of a face.
class EDITCORE_EXPORT EyeExtendingSettings
    : public EffectSettingsImpl<Proc::SettingsEffectEyeExtending, EyeExtendingSettings>
{
public:
    EyeExtendingSettings();
    explicit EyeExtendingSettings(const Proc::SettingsEffectEyeExtending& settings);
    ~EyeExtendingSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
