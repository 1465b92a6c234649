#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the colour reduction: the ratio threshold and the channel. Equality: Channel
// exact, then RatioThreshold near.
class PICTUREPARAMS_EXPORT SettingsEffectColorReduce : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectColorReduce() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectColorReduce& other) const
    {
        return Channel == other.Channel && IsNear(RatioThreshold, other.RatioThreshold);
    }
    bool operator!=(const SettingsEffectColorReduce& other) const { return !(*this == other); }

    double RatioThreshold = 1.2;
    int Channel = 0;
};

}  // namespace Proc
}  // namespace Zelbor
