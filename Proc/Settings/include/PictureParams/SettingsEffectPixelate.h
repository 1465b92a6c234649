#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the pixelate effect: the strength and the downscale and upscale methods. Equality: Strength
// strictly near (|a - b| < 1e-5), then both methods exact.
class PICTUREPARAMS_EXPORT SettingsEffectPixelate : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectPixelate() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectPixelate& other) const;
    bool operator!=(const SettingsEffectPixelate& other) const { return !(*this == other); }

    double Strength = 0.0;
    int MethodDownscale = 1;
    int MethodUpscale = 4;
};

}  // namespace Proc
}  // namespace Zelbor
