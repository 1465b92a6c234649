#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the vibrance effect, an effect of the processing runtime. Equality: exact.
class PICTUREPARAMS_EXPORT SettingsEffectVibrance : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectVibrance() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectVibrance& other) const { return Strength == other.Strength; }
    bool operator!=(const SettingsEffectVibrance& other) const { return !(*this == other); }

    int GetStrength() const { return Strength; }
    void SetStrength(int value) { Strength = value; }

    int Strength = 0;
};

}  // namespace Proc
}  // namespace Zelbor
