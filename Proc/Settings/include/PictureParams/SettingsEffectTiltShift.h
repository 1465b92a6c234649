#pragma once

#include <PictureParams/PictureParamsExport.h>
#include <PictureParams/SettingsEffectShapeMask.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the tilt-shift effect: the shape mask (here Foreground 0 and Background 255 by default) and
// the blur and sharpen strengths. Equality: the mask parts, then BLUR and SHARPEN exact.
class PICTUREPARAMS_EXPORT SettingsEffectTiltShift : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectTiltShift();

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectTiltShift& other) const
    {
        return Mask == other.Mask && BLUR == other.BLUR && SHARPEN == other.SHARPEN;
    }
    bool operator!=(const SettingsEffectTiltShift& other) const { return !(*this == other); }

    // The mask parts are equal.
    bool IsAlphaEqual(const SettingsEffectTiltShift& other) const { return Mask == other.Mask; }
    // BLUR and SHARPEN are equal.
    bool IsBlurEqual(const SettingsEffectTiltShift& other) const
    {
        return BLUR == other.BLUR && SHARPEN == other.SHARPEN;
    }
    // BLUR and SHARPEN are both 0, or else the mask is foreground everywhere.
    bool IsEmpty() const { return (BLUR == 0 && SHARPEN == 0) || Mask.IsForegroundOnly(); }

    SettingsEffectShapeMask Mask;
    int BLUR = 100;
    int SHARPEN = 0;
};

}  // namespace Proc
}  // namespace Zelbor
