#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the frame source: a new frame of Width x Height filled with Color. Equality: Width, Height,
// Color exact.
class PICTUREPARAMS_EXPORT SettingsEffectCreateVideo : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectCreateVideo() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectCreateVideo& other) const
    {
        return Width == other.Width && Height == other.Height && Color == other.Color;
    }
    bool operator!=(const SettingsEffectCreateVideo& other) const { return !(*this == other); }

    int Width = 0;
    int Height = 0;
    Proc::Color Color{0, 0, 0, 255};
};

}  // namespace Proc
}  // namespace Zelbor
