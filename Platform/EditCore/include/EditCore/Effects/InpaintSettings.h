#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsTwoInput.h>

#include <PictureParams/SettingsEffectInpaint.h>

namespace Zelbor {
namespace DovizIded {

// The filling of the masked area from its surroundings (object removal, blemishes).
class EDITCORE_EXPORT InpaintSettings
    : public EffectSettingsTwoInput<Proc::SettingsEffectInpaint, InpaintSettings>
{
public:
    InpaintSettings();
    explicit InpaintSettings(const Proc::SettingsEffectInpaint& settings);
    ~InpaintSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
