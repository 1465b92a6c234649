#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>

namespace Zelbor {
namespace DovizIded {

// The push of an area in a direction (the finger reshape brush).
class EDITCORE_EXPORT DirectionalAreaDeformationSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectDirectionalAreaDeformation,
                                              DirectionalAreaDeformationSettings>
{
public:
    DirectionalAreaDeformationSettings();
    explicit DirectionalAreaDeformationSettings(
        const Proc::SettingsEffectDirectionalAreaDeformation& settings);
    ~DirectionalAreaDeformationSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
