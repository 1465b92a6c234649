#pragma once

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/CropInfo.h>
#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the pad effect: enlarges a frame by the margins of Crop (left, right, top, bottom), the
// frame's own pixels inside them.
class MEDIACORE_EXPORT SettingsEffectPad : public Settings
{
public:
    static const std::string CLASS_ID;

    // What fills the margins.
    enum Mode : int
    {
        PAD_COLOR = 0,   // PadColor
        PAD_TILE = 1,    // the picture repeated
        PAD_MIRROR = 2,  // the picture mirrored at its edges
    };

    SettingsEffectPad() = default;
    explicit SettingsEffectPad(Mode mode) : PadMode(mode) {}
    SettingsEffectPad(const CropInfo& crop, Mode mode, const Color& padColor = Color(0, 0, 0, 255))
        : PadMode(mode), Crop(crop), PadColor(padColor)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectPad& other) const
    {
        return PadMode == other.PadMode && Crop == other.Crop && PadColor == other.PadColor;
    }
    bool operator!=(const SettingsEffectPad& other) const { return !(*this == other); }

    bool IsEmpty() const { return Crop.left == 0 && Crop.right == 0 && Crop.top == 0 && Crop.bottom == 0; }

    Mode PadMode = PAD_COLOR;
    CropInfo Crop;
    Color PadColor{0, 0, 0, 255};
};

}  // namespace Proc
}  // namespace Zelbor
