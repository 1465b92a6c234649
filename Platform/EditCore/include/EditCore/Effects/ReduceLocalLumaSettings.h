#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsTwoInputReflection.h>

#include <PictureParams/SettingsEffectReduceLocalLuma.h>

namespace Zelbor {
namespace DovizIded {

// The darkening of a region under the mask (glare spots).
class EDITCORE_EXPORT ReduceLocalLumaSettings
    : public EffectSettingsTwoInputReflection<Proc::SettingsEffectReduceLocalLuma, ReduceLocalLumaSettings>
{
public:
    ReduceLocalLumaSettings();
    explicit ReduceLocalLumaSettings(const Proc::SettingsEffectReduceLocalLuma& settings);
    ~ReduceLocalLumaSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
