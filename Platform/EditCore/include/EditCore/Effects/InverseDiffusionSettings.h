#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectInverseDiffusion.h>

namespace Zelbor {
namespace DovizIded {

// The sharpening by inverse diffusion.
class EDITCORE_EXPORT InverseDiffusionSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectInverseDiffusion, InverseDiffusionSettings>
{
public:
    InverseDiffusionSettings();
    explicit InverseDiffusionSettings(const Proc::SettingsEffectInverseDiffusion& settings);
    // Empty while the amplitude lies within 1e-5 of 0.
    bool IsEmpty() const override;
    ~InverseDiffusionSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
