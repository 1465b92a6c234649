#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the motion blur, an effect of the processing runtime. Equality: Mode exact, both values near.
class PICTUREPARAMS_EXPORT SettingsEffectBlurMotion : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectBlurMotion() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectBlurMotion& other) const
    {
        return Mode == other.Mode && IsNear(Value1, other.Value1) && IsNear(Value2, other.Value2);
    }
    bool operator!=(const SettingsEffectBlurMotion& other) const { return !(*this == other); }

    int Mode = 0;
    double Value1 = 0.0;
    double Value2 = 0.0;
};

}  // namespace Proc
}  // namespace Zelbor
