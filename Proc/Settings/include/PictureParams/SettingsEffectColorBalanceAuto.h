#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the automatic colour balance: stretch of each channel, stretch of the luma, and
// an exposure. Equality: all exact.
class PICTUREPARAMS_EXPORT SettingsEffectColorBalanceAuto : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectColorBalanceAuto() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectColorBalanceAuto& other) const
    {
        return ChannelStretch == other.ChannelStretch && LumaStretch == other.LumaStretch &&
               Exposure == other.Exposure;
    }
    bool operator!=(const SettingsEffectColorBalanceAuto& other) const { return !(*this == other); }

    int GetExposure() const { return Exposure; }
    void SetExposure(int value) { Exposure = value; }

    bool ChannelStretch = false;
    bool LumaStretch = false;
    int Exposure = 0;
};

}  // namespace Proc
}  // namespace Zelbor
