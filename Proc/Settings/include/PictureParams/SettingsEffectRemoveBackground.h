#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the background removal. Value1 to Value3 come from the background tool's sliders. Equality:
// the three ints exact, the four doubles near.
class PICTUREPARAMS_EXPORT SettingsEffectRemoveBackground : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectRemoveBackground() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectRemoveBackground& other) const;
    bool operator!=(const SettingsEffectRemoveBackground& other) const { return !(*this == other); }

    int Value1 = 0;
    int Value2 = 0;
    int Value3 = 0;
    double PositionX = 0.5;
    double PositionY = 0.5;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
};

}  // namespace Proc
}  // namespace Zelbor
