#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the adaptive blur, an effect of the processing runtime. Equality: both near.
class PICTUREPARAMS_EXPORT SettingsEffectBlurAdaptive : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectBlurAdaptive() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectBlurAdaptive& other) const
    {
        return IsNear(Radius, other.Radius) && IsNear(Sigma, other.Sigma);
    }
    bool operator!=(const SettingsEffectBlurAdaptive& other) const { return !(*this == other); }

    // Radius or Sigma lies within 1e-5 of 0.
    bool IsEmpty() const;

    double Radius = 3.0;
    double Sigma = 1.0;
};

}  // namespace Proc
}  // namespace Zelbor
