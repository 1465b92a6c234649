/*
 * Serves as the intensity of a preset that has none: its range is 0 to 0, setting a value is
 * ignored, and nothing is read or written. Code holding a setting can thus call it without a null
 * check.
 */
#include <TirvanePresetsUtil/Settings/IntensitySettingEmpty.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

const std::string IntensitySettingEmpty::CLASS_ID = "intensityNone";

IntensitySettingEmpty::IntensitySettingEmpty() = default;

IntensitySettingEmpty::~IntensitySettingEmpty() = default;

const std::string& IntensitySettingEmpty::GetClassId() const
{
    return CLASS_ID;
}

void IntensitySettingEmpty::Serialize(const SP<RudidUtil::ISerializer>&) const {}

void IntensitySettingEmpty::Deserialize(const SP<const RudidUtil::ISerializer>&) {}

std::unique_ptr<IIntensitySetting> IntensitySettingEmpty::Clone() const
{
    // There is no state to copy, so a new object equals a clone.
    return std::make_unique<IntensitySettingEmpty>();
}

int IntensitySettingEmpty::GetType() const
{
    return static_cast<int>(IntensitySettingType::Empty);
}

int IntensitySettingEmpty::Min() const
{
    return 0;
}

int IntensitySettingEmpty::Max() const
{
    return 0;
}

int IntensitySettingEmpty::Value() const
{
    return 0;
}

void IntensitySettingEmpty::SetValue(int) {}

bool IntensitySettingEmpty::LoadValue(const DovizIded::EffectsSettings&)
{
    // False tells the caller that no value was taken from the effects; a blending setting returns
    // true here.
    return false;
}

bool IntensitySettingEmpty::SaveValue(DovizIded::EffectsSettings&) const
{
    return false;
}

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
