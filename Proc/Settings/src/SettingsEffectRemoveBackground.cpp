/*
 * Identifies, copies and compares the background removal settings; the generic comparison checks
 * the class and then defers to the typed one.
 */
#include <PictureParams/SettingsEffectRemoveBackground.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectRemoveBackground::CLASS_ID = "EFFECT_REMOVE_BACKGROUND";

const std::string& SettingsEffectRemoveBackground::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectRemoveBackground::Clone() const
{
    return new SettingsEffectRemoveBackground(*this);
}

bool SettingsEffectRemoveBackground::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectRemoveBackground&>(other);
}

bool SettingsEffectRemoveBackground::operator==(const SettingsEffectRemoveBackground& other) const
{
    // Value1 to Value3 need an exact match, while position and scale pass through IsNear, so tiny
    // floating-point differences there do not count as a change.
    return Value1 == other.Value1 && Value2 == other.Value2 && Value3 == other.Value3 &&
           IsNear(PositionX, other.PositionX) && IsNear(PositionY, other.PositionY) &&
           IsNear(ScaleX, other.ScaleX) && IsNear(ScaleY, other.ScaleY);
}

}  // namespace Proc
}  // namespace Zelbor
