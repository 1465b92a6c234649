#pragma once

#include <PictureParams/PictureParamsExport.h>
#include <PictureParams/SettingsEffectBlurRadial.h>
#include <PictureParams/SettingsEffectCharcoal.h>
#include <PictureParams/SettingsEffectCompose.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>
#include <MediaCore/Settings/SettingsEffectNoiseVideo.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the sketch effect: the colour and the four complete settings objects that the effect hands to
// its noise, radial (motion) blur, charcoal and compose sub-effects. Equality: Color exact, NOISE by its own
// equality, MOTION by the radial-blur rule (mode 1 ignores the centre), CHARCOAL Radius exact and Sigma
// near, Compose operator exact.
class PICTUREPARAMS_EXPORT SettingsEffectSketch : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectSketch();

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectSketch& other) const;
    bool operator!=(const SettingsEffectSketch& other) const { return !(*this == other); }

    Proc::Color Color{0, 0, 0, 255};
    SettingsEffectNoiseVideo NOISE;   // built with 100 and 0
    SettingsEffectBlurRadial MOTION;  // mode 1, X 0.5, Y 0.5, Strength 0.1, Angle 135.0, no trace
    SettingsEffectCharcoal CHARCOAL;  // Radius 3, Sigma 3.0
    SettingsEffectCompose Compose;    // operator 8
};

}  // namespace Proc
}  // namespace Zelbor
