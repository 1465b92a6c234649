#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsTwoInputReflection.h>

#include <PictureParams/SettingsEffectSegmentation.h>

namespace Zelbor {
namespace DovizIded {

// The segmentation of the object marked in the mask.
class EDITCORE_EXPORT SegmentationSettings
    : public EffectSettingsTwoInputReflection<Proc::SettingsEffectSegmentation, SegmentationSettings>
{
public:
    SegmentationSettings();
    explicit SegmentationSettings(const Proc::SettingsEffectSegmentation& settings);
    ~SegmentationSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
