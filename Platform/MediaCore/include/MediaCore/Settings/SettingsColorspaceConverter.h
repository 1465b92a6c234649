#pragma once

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {

// Settings of the colour-space converter, which brings a frame into one of the pixel formats of
// Formats. With PickNearest a frame already in a listed format stays as it is and any other goes to
// the listed format that keeps the most of it; without, every frame goes to the first listed format.
// Alpha that the target format cannot carry is laid over PadColor. FullRange makes YUV targets use the
// full 0..255 range; Dither dithers where precision is lost.
class MEDIACORE_EXPORT SettingsColorspaceConverter : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsColorspaceConverter() = default;
    // Pad colour black, the other flags clear.
    SettingsColorspaceConverter(const std::vector<int>& formats, bool pickNearest);

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsColorspaceConverter& other) const;
    bool operator!=(const SettingsColorspaceConverter& other) const { return !(*this == other); }

    // An opaque pad colour.
    void SetPadColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    std::vector<int> Formats;
    Color PadColor{0, 0, 0, 255};
    bool PickNearest = false;
    bool FullRange = false;
    bool Dither = false;
};

}  // namespace Proc
}  // namespace Zelbor
