#pragma once

#include <PictureParams/PictureParamsExport.h>
#include <PictureParams/SettingsEffectShapeMask.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the vignette: the shape mask (here Foreground 0 and Background 255 by default) and the colour
// laid outside it (preset key effectVignetteColor). Equality: the mask parts, then Color exact.
class PICTUREPARAMS_EXPORT SettingsEffectVignette : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectVignette();

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectVignette& other) const
    {
        return Mask == other.Mask && Color == other.Color;
    }
    bool operator!=(const SettingsEffectVignette& other) const { return !(*this == other); }

    // The mask is foreground everywhere.
    bool IsEmpty() const { return Mask.IsForegroundOnly(); }

    SettingsEffectShapeMask Mask;
    Proc::Color Color{0, 0, 0, 255};
};

}  // namespace Proc
}  // namespace Zelbor
