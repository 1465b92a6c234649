#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInput.h>

#include <PictureParams/SettingsEffectFaceThinning.h>

namespace Zelbor {
namespace DovizIded {

// The slimming of a face along its outline.
class EDITCORE_EXPORT FaceThinningSettings
    : public EffectSettingsOneInput<Proc::SettingsEffectFaceThinning, FaceThinningSettings>
{
public:
    FaceThinningSettings();
    explicit FaceThinningSettings(const Proc::SettingsEffectFaceThinning& settings);
    ~FaceThinningSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
