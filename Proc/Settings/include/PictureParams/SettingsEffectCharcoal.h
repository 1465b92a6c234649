#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the charcoal filter, an effect of the processing runtime. Equality: Radius exact, Sigma near.
class PICTUREPARAMS_EXPORT SettingsEffectCharcoal : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectCharcoal() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectCharcoal& other) const
    {
        return Radius == other.Radius && IsNear(Sigma, other.Sigma);
    }
    bool operator!=(const SettingsEffectCharcoal& other) const { return !(*this == other); }

    int Radius = 0;
    double Sigma = 0.5;
};

}  // namespace Proc
}  // namespace Zelbor
