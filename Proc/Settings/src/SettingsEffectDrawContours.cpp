/*
 * Holds the identity, copying and comparison of the contour drawing settings; IsEqualTo checks the
 * class and then hands over to the field-by-field operator==.
 */
#include <PictureParams/SettingsEffectDrawContours.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDrawContours::CLASS_ID = "EFFECT_DRAW_CONTOURS";

const std::string& SettingsEffectDrawContours::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDrawContours::Clone() const
{
    return new SettingsEffectDrawContours(*this);
}

bool SettingsEffectDrawContours::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectDrawContours&>(other);
}

bool SettingsEffectDrawContours::operator==(const SettingsEffectDrawContours& other) const
{
    // The fields are compared with ==, and the first difference ends the test. A new field must be
    // added here to count.
    return Contours == other.Contours && Color == other.Color && Index == other.Index &&
           Thickness == other.Thickness && Option == other.Option && Value1 == other.Value1 &&
           Value2 == other.Value2;
}

}  // namespace Proc
}  // namespace Zelbor
