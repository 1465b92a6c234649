/*
 * Identifies, copies and compares the eye extending settings, the comparison covering both eyes
 * and the amount.
 */
#include <PictureParams/SettingsEffectEyeExtending.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectEyeExtending::CLASS_ID = "EFFECT_EYE_EXTENDING";

const std::string& SettingsEffectEyeExtending::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectEyeExtending::Clone() const
{
    return new SettingsEffectEyeExtending(*this);
}

bool SettingsEffectEyeExtending::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectEyeExtending&>(other);
}

bool SettingsEffectEyeExtending::operator==(const SettingsEffectEyeExtending& other) const
{
    // The eyes are compared in place, first with first and second with second, so swapping two
    // different eyes makes the settings unequal. Amount alone goes through IsNear.
    return Eyes.first.points == other.Eyes.first.points && Eyes.first.point == other.Eyes.first.point &&
           Eyes.second.points == other.Eyes.second.points && Eyes.second.point == other.Eyes.second.point &&
           IsNear(Amount, other.Amount);
}

}  // namespace Proc
}  // namespace Zelbor
