#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the DCT-shrinkage denoise: the expected noise deviation in 8-bit levels (0 leaves the
// image alone). Equality: near.
class PICTUREPARAMS_EXPORT SettingsEffectDenoiseDct : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDenoiseDct() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDenoiseDct& other) const { return IsNear(Sigma, other.Sigma); }
    bool operator!=(const SettingsEffectDenoiseDct& other) const { return !(*this == other); }

    double Sigma = 10.0;
};

}  // namespace Proc
}  // namespace Zelbor
