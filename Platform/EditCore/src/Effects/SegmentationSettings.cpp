#include <EditCore/Effects/SegmentationSettings.h>

namespace Zelbor {
namespace DovizIded {

SegmentationSettings::SegmentationSettings() = default;

SegmentationSettings::SegmentationSettings(const Proc::SettingsEffectSegmentation& settings)
    : EffectSettingsTwoInputReflection(settings)
{
}

SegmentationSettings::~SegmentationSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
