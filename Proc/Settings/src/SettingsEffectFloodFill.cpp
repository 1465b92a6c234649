/*
 * Identifies, copies and compares the flood fill settings, IsEqualTo settling the type before
 * operator== looks at the fields.
 */
#include <PictureParams/SettingsEffectFloodFill.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectFloodFill::CLASS_ID = "EFFECT_FLOOD_FILL";

const std::string& SettingsEffectFloodFill::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectFloodFill::Clone() const
{
    return new SettingsEffectFloodFill(*this);
}

bool SettingsEffectFloodFill::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectFloodFill&>(other);
}

bool SettingsEffectFloodFill::operator==(const SettingsEffectFloodFill& other) const
{
    // The seed point, both differences, the connectivity, the flag and the colour are compared
    // with == and no tolerance, so the slightest change counts as different.
    return Color == other.Color && SeedX == other.SeedX && SeedY == other.SeedY &&
           LowDifference == other.LowDifference && HighDifference == other.HighDifference &&
           Connectivity == other.Connectivity && Flag == other.Flag;
}

}  // namespace Proc
}  // namespace Zelbor
