/*
 * Compares rotation settings and exposes their id, copy and comparison through Settings.
 */
#include <MediaCore/Settings/SettingsEffectRotate.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectRotate::CLASS_ID = "EFFECT_ROTATE";

bool SettingsEffectRotate::operator==(const SettingsEffectRotate& other) const
{
    // The angle goes through IsNear, while the other fields must match exactly.
    return IsNear(Angle, other.Angle) && Method == other.Method && Border == other.Border &&
           AutoCrop == other.AutoCrop && FillColor == other.FillColor;
}

const std::string& SettingsEffectRotate::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectRotate::Clone() const
{
    return new SettingsEffectRotate(*this);
}

bool SettingsEffectRotate::IsEqualTo(const Settings& other) const
{
    // The other object must be rotation settings too, or the cast throws std::bad_cast.
    return *this == dynamic_cast<const SettingsEffectRotate&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
