#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the split toning, an effect of the processing runtime: the shadow and the highlight colours.
// Equality: both exact.
class PICTUREPARAMS_EXPORT SettingsEffectSplitToning : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectSplitToning() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectSplitToning& other) const
    {
        return ColorFirst == other.ColorFirst && ColorSecond == other.ColorSecond;
    }
    bool operator!=(const SettingsEffectSplitToning& other) const { return !(*this == other); }

    Proc::Color ColorFirst{0, 0, 0, 255};
    Proc::Color ColorSecond{255, 255, 255, 255};
};

}  // namespace Proc
}  // namespace Zelbor
