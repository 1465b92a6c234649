#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the black and white effect: the threshold (0 to 1) and the two colours.
// Equality: Threshold near, then both colours exact.
class PICTUREPARAMS_EXPORT SettingsEffectBlackWhite : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectBlackWhite() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectBlackWhite& other) const
    {
        return IsNear(Threshold, other.Threshold) && ColorDark == other.ColorDark &&
               ColorLight == other.ColorLight;
    }
    bool operator!=(const SettingsEffectBlackWhite& other) const { return !(*this == other); }

    double Threshold = 0.5;
    Proc::Color ColorDark{0, 0, 0, 255};
    Proc::Color ColorLight{255, 255, 255, 255};
};

}  // namespace Proc
}  // namespace Zelbor
