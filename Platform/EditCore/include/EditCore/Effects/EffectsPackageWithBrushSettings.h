#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInput.h>

#include <EditCore/Effects/SettingsEffectMaskBlender.h>

namespace Zelbor {
namespace DovizIded {

// A package of effects blended into the image through the selection (the mask blender).
class EDITCORE_EXPORT EffectsPackageWithBrushSettings
    : public EffectSettingsOneInput<SettingsEffectMaskBlender, EffectsPackageWithBrushSettings>
{
public:
    EffectsPackageWithBrushSettings();
    explicit EffectsPackageWithBrushSettings(const SettingsEffectMaskBlender& settings);
    // Empty while every effect of both lists is.
    bool IsEmpty() const override;
    ~EffectsPackageWithBrushSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
