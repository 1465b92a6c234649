#pragma once

#include <cstdint>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Same-size conversions between packed RGB (RGB24, BGR24 and the 32-bit formats with alpha) and planar
// YUV 4:4:4 (YUV444P, YUVA444P) in the limited BT.601 range without dithering, in both directions.
// They give byte for byte what libswscale gives with the flags SwsConversion uses (accurate rounding,
// full chroma resolution), at a small part of its cost: libswscale's fixed-point steps are folded into
// one integer expression per component. Rows are split between threads on large frames.
class Yuv444Conversion
{
public:
    // Whether a conversion between the formats with these options is done here.
    static bool Handles(int from, int to, bool fullRange, bool dither);

    // Converts width x height pixels of the planes of format from into those of format to; the formats
    // must be ones Handles takes.
    static void Convert(int from, std::uint8_t* const* sourcePlanes, const std::int32_t* sourceStrides,
                        int to, std::uint8_t* const* targetPlanes, const std::int32_t* targetStrides,
                        int width, int height);
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
