#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the sepia effect, an effect of the processing runtime. Equality: near.
class PICTUREPARAMS_EXPORT SettingsEffectSepia : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectSepia() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectSepia& other) const { return IsNear(Threshold, other.Threshold); }
    bool operator!=(const SettingsEffectSepia& other) const { return !(*this == other); }

    double Threshold = 0.0;
};

}  // namespace Proc
}  // namespace Zelbor
