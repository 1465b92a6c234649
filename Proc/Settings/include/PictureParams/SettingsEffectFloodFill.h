/*
 * Holds a colour, a seed position and the fill options as plain public fields, with the copying
 * and base-typed comparison declared as overrides of Settings.
 */
#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the flood fill. Equality: all fields exact, in order.
class PICTUREPARAMS_EXPORT SettingsEffectFloodFill : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectFloodFill() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    // Defined out of line, so a field added below must also be added to that definition, or
    // objects that differ in it alone would compare equal.
    bool operator==(const SettingsEffectFloodFill& other) const;
    bool operator!=(const SettingsEffectFloodFill& other) const { return !(*this == other); }

    Proc::Color Color{0, 0, 0, 255};
    int SeedX = -1;
    int SeedY = -1;
    int LowDifference = 0;
    int HighDifference = 0;
    int Connectivity = 4;
    bool Flag = false;
};

}  // namespace Proc
}  // namespace Zelbor
