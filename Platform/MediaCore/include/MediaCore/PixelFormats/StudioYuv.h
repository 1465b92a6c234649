#pragma once

#include <algorithm>
#include <cstdint>

namespace Zelbor {
namespace Proc {
namespace StudioYuv {

// Per-pixel conversions between 8-bit RGB and limited-range BT.601 YUV with the integer arithmetic of
// the runtime's colour-space converter (packed RGB to and from YUV 4:4:4), so that a fused pass gives
// the bytes a round trip through planar YUV frames gives.

// libswscale's RGB to YUV weights for its default BT.601 matrix, limited range, in 2^-15 units, rounded
// as it rounds them. The weighted sum becomes a 14-bit sample with offset and rounding (16 for luma, 128
// for chroma), is doubled by the unit horizontal filter and rounded to 8 bits with +64 >> 7: together one
// rounding offset (LUMA_ROUND, CHROMA_ROUND) and one shift by 15.
constexpr int RgbWeight(double weight, double range)
{
    return static_cast<int>(weight * range / 255 * (1 << 15) + 0.5);
}
constexpr int RY = RgbWeight(0.299, 219);
constexpr int GY = RgbWeight(0.587, 219);
constexpr int BY = RgbWeight(0.114, 219);
constexpr int RU = -RgbWeight(0.169, 224);
constexpr int GU = -RgbWeight(0.331, 224);
constexpr int BU = RgbWeight(0.500, 224);
constexpr int RV = RgbWeight(0.500, 224);
constexpr int GV = -RgbWeight(0.419, 224);
constexpr int BV = -RgbWeight(0.081, 224);
constexpr int LUMA_ROUND = (32 << 14) + (1 << 8) + (32 << 9);
constexpr int CHROMA_ROUND = (256 << 14) + (1 << 8) + (32 << 9);

// libswscale's YUV to RGB coefficients for the same matrix (inverse coefficients 104597, 132201, 25675,
// 53279 in 2^-16 units, luma stretched by 255/219), rounded to 2^-13 units as it rounds them: luma above
// 16 and chroma around 128 times these, times 2^9, plus 2^21, limited to 30 bits and shifted down by 22.
constexpr int RoundTo13(std::int64_t value16)
{
    return static_cast<int>((value16 * (1 << 13) + (1 << 15)) >> 16);
}
constexpr std::int64_t LUMA_STRETCH = (std::int64_t{1} << 16) * 255 / 219;
constexpr int Y_COEFF = RoundTo13(LUMA_STRETCH);
constexpr int Y_OFFSET = static_cast<int>(((std::int64_t{16} << 16) * (1 << 9) + (1 << 15)) >> 16);
static_assert(Y_OFFSET % (1 << 9) == 0, "the luma offset is a whole number of 8-bit steps");
constexpr int V2R = RoundTo13(104597);
constexpr int V2G = RoundTo13(-53279);
constexpr int U2G = RoundTo13(-25675);
constexpr int U2B = RoundTo13(132201);
constexpr int COMPONENT_MAX = (1 << 30) - 1;

// The sums stay within 0..255 for bytes in, so no clamping is needed on the way into YUV.
inline int Luma(int r, int g, int b)
{
    return (RY * r + GY * g + BY * b + LUMA_ROUND) >> 15;
}
inline int ChromaU(int r, int g, int b)
{
    return (RU * r + GU * g + BU * b + CHROMA_ROUND) >> 15;
}
inline int ChromaV(int r, int g, int b)
{
    return (RV * r + GV * g + BV * b + CHROMA_ROUND) >> 15;
}

// Alpha through a YUVA frame: from 128 on it rises by one (255 stays).
inline int AlphaThroughYuv(int alpha)
{
    return std::min(alpha + (alpha >> 7), 255);
}

inline std::uint8_t Component(std::uint32_t sum)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<std::int32_t>(sum), 0, COMPONENT_MAX) >> 22);
}

// Red, green and blue of a YUV sample.
inline void ToRgb(int y, int u, int v, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b)
{
    const std::uint32_t base = static_cast<std::uint32_t>(((y << 9) - Y_OFFSET) * Y_COEFF + (1 << 21));
    const std::uint32_t uu = static_cast<std::uint32_t>((u - 128) * 512);
    const std::uint32_t vv = static_cast<std::uint32_t>((v - 128) * 512);
    r = Component(base + vv * static_cast<std::uint32_t>(V2R));
    g = Component(base + vv * static_cast<std::uint32_t>(V2G) + uu * static_cast<std::uint32_t>(U2G));
    b = Component(base + uu * static_cast<std::uint32_t>(U2B));
}

}  // namespace StudioYuv
}  // namespace Proc
}  // namespace Zelbor
