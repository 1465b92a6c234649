/*
 * Converts colours between four 8-bit channels and packed 32-bit values. The names list the
 * channels from the lowest byte up, which is memory order on little-endian machines: 0xFF102030
 * read as BGRA is red 0x10, green 0x20, blue 0x30, alpha 0xFF.
 */
#include <MediaCore/Settings/Color.h>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace Proc {
namespace {

std::uint8_t Byte(std::uint32_t value, int shift)
{
    return static_cast<std::uint8_t>((value >> shift) & 0xffu);
}

std::uint8_t AlphaOf(double opacity)
{
    // Written as a negation so that NaN also ends as 0; lround then never sees it.
    if (!(opacity > 0.0))
        return 0;
    // 0.5 gives 127.5, rounded to 128.
    return static_cast<std::uint8_t>(std::lround(std::min(opacity, 1.0) * 255.0));
}

}  // namespace

std::uint32_t Color::bgra() const
{
    return (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

std::uint32_t Color::rgba() const
{
    return (std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) | (std::uint32_t{g} << 8) | r;
}

Color Color::FromBGRA(std::uint32_t value)
{
    return Color(Byte(value, 16), Byte(value, 8), Byte(value, 0), Byte(value, 24));
}

Color Color::FromRGBA(std::uint32_t value)
{
    return Color(Byte(value, 0), Byte(value, 8), Byte(value, 16), Byte(value, 24));
}

Color Color::FromARGB(std::uint32_t value)
{
    return Color(Byte(value, 8), Byte(value, 16), Byte(value, 24), Byte(value, 0));
}

Color Color::FromABGR(std::uint32_t value)
{
    return Color(Byte(value, 24), Byte(value, 16), Byte(value, 8), Byte(value, 0));
}

int Color::y() const
{
    // The weights sum to 1000 and the 500 rounds to nearest, so white gives exactly 255.
    return (299 * r + 587 * g + 114 * b + 500) / 1000;
}

Color Color::White(double opacity)
{
    return Color(255, 255, 255, AlphaOf(opacity));
}

Color Color::Black(double opacity)
{
    return Color(0, 0, 0, AlphaOf(opacity));
}

}  // namespace Proc
}  // namespace Zelbor
