#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the shade effect of the processing runtime. Equality: Flag exact, then both values near.
class PICTUREPARAMS_EXPORT SettingsEffectShade : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectShade() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectShade& other) const
    {
        return Flag == other.Flag && IsNear(Value1, other.Value1) && IsNear(Value2, other.Value2);
    }
    bool operator!=(const SettingsEffectShade& other) const { return !(*this == other); }

    bool Flag = false;
    double Value1 = 0.0;
    double Value2 = 0.0;
};

}  // namespace Proc
}  // namespace Zelbor
