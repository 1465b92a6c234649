#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the automatic enhancement: Strength in percent. Equality: Strength near.
class PICTUREPARAMS_EXPORT SettingsEffectAutoEnhance : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectAutoEnhance() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectAutoEnhance& other) const { return IsNear(Strength, other.Strength); }
    bool operator!=(const SettingsEffectAutoEnhance& other) const { return !(*this == other); }

    double Strength = 100.0;
};

}  // namespace Proc
}  // namespace Zelbor
