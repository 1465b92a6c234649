/*
 * Implements identity, copying and comparison of the contour search settings, and defines the copy
 * operations that Clone uses.
 */
#include <PictureParams/SettingsEffectFindContours.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectFindContours::CLASS_ID = "EFFECT_FIND_CONTOURS";

const std::string& SettingsEffectFindContours::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectFindContours::Clone() const
{
    return new SettingsEffectFindContours(*this);
}

bool SettingsEffectFindContours::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectFindContours&>(other);
}

// The defaulted copy covers each member in turn, so Clone follows changes to the class. Declaring
// the copy operations also suppresses the implicit move operations.
SettingsEffectFindContours::SettingsEffectFindContours(const SettingsEffectFindContours&) = default;
SettingsEffectFindContours& SettingsEffectFindContours::operator=(const SettingsEffectFindContours&) =
    default;
SettingsEffectFindContours::~SettingsEffectFindContours() = default;

}  // namespace Proc
}  // namespace Zelbor
