#pragma once

#include <MediaCore/MediaCoreExport.h>

#include <cstdint>

namespace Zelbor {
namespace Proc {

// A colour as four bytes in memory order red, green, blue, alpha.
struct MEDIACORE_EXPORT Color
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    Color() = default;
    Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    // 0xAARRGGBB, as QColor::rgba() and a BGRA pixel read as a little-endian word.
    std::uint32_t bgra() const;
    // 0xAABBGGRR: the four bytes read as a little-endian word.
    std::uint32_t rgba() const;

    // The BT.601 luma of the colour, 0 (black) to 255 (white), rounded; alpha plays no part.
    int y() const;

    static Color FromBGRA(std::uint32_t value);  // from 0xAARRGGBB
    static Color FromRGBA(std::uint32_t value);  // from 0xAABBGGRR
    static Color FromARGB(std::uint32_t value);  // from 0xBBGGRRAA (bytes A, R, G, B in memory)
    static Color FromABGR(std::uint32_t value);  // from 0xRRGGBBAA (bytes A, B, G, R in memory)

    // White and black whose alpha is the opacity (0 to 1) scaled to 0..255.
    static Color White(double opacity);
    static Color Black(double opacity);

    bool operator==(const Color& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const Color& other) const { return !(*this == other); }
};

}  // namespace Proc
}  // namespace Zelbor
