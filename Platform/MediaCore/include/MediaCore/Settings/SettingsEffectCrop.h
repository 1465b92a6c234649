/*
 * Holds a crop rectangle as a value that can be identified, copied and compared through the
 * Settings base, or read directly by code that knows the concrete type.
 */
#pragma once

#include <MediaCore/Settings/Settings.h>

#include <cstdint>

namespace Zelbor {
namespace Proc {

// Settings of the crop effect: the rectangle kept, in image pixels.
class MEDIACORE_EXPORT SettingsEffectCrop : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectCrop() = default;
    SettingsEffectCrop(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
        : X(x), Y(y), Width(width), Height(height)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectCrop& other) const
    {
        // Exact match, with no EPSILON, as all four are integers.
        return X == other.X && Y == other.Y && Width == other.Width && Height == other.Height;
    }
    bool operator!=(const SettingsEffectCrop& other) const { return !(*this == other); }

    std::uint32_t X = 0;
    std::uint32_t Y = 0;
    // A size, not an exclusive edge as in CropInfo: left 10, right 30 there is X 10, Width 20
    // here.
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};

}  // namespace Proc
}  // namespace Zelbor
