#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the two-colour toning: the colours of the dark and the light end. Equality: both
// colours exact.
class PICTUREPARAMS_EXPORT SettingsEffectBiColorToning : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectBiColorToning() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectBiColorToning& other) const
    {
        return ColorFirst == other.ColorFirst && ColorSecond == other.ColorSecond;
    }
    bool operator!=(const SettingsEffectBiColorToning& other) const { return !(*this == other); }

    Proc::Color ColorFirst{0, 0, 0, 255};
    Proc::Color ColorSecond{255, 255, 255, 255};
};

}  // namespace Proc
}  // namespace Zelbor
