#include <EditCore/Effects/SegmentationSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<SegmentationSettings> SEGMENTATION_SETTINGS_DECLARED;

}  // namespace

SegmentationSettings::SegmentationSettings() = default;

SegmentationSettings::SegmentationSettings(const Proc::SettingsEffectSegmentation& settings)
    : EffectSettingsTwoInputReflection(settings)
{
}

SegmentationSettings::~SegmentationSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
