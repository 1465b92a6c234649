/*
 * Holds the formats and options of the colorspace converter, and connects its typed comparison to
 * the generic Settings interface through IsEqualTo.
 */
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsColorspaceConverter::CLASS_ID = "EFFECT_COLORSPACE_CONVERTER";

SettingsColorspaceConverter::SettingsColorspaceConverter(const std::vector<int>& formats, bool pickNearest)
    : Formats(formats), PickNearest(pickNearest)
{
    SetPadColor(0, 0, 0);
}

bool SettingsColorspaceConverter::operator==(const SettingsColorspaceConverter& other) const
{
    // The order of Formats counts too, since vectors compare element by element.
    return Formats == other.Formats && PadColor == other.PadColor && PickNearest == other.PickNearest &&
           FullRange == other.FullRange && Dither == other.Dither;
}

void SettingsColorspaceConverter::SetPadColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // Alpha is fixed at 255, so the pad color is opaque whatever the caller passes.
    PadColor = Color(red, green, blue, 255);
}

const std::string& SettingsColorspaceConverter::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsColorspaceConverter::Clone() const
{
    return new SettingsColorspaceConverter(*this);
}

bool SettingsColorspaceConverter::IsEqualTo(const Settings& other) const
{
    // Throws std::bad_cast when the other settings are of another class.
    return *this == dynamic_cast<const SettingsColorspaceConverter&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
