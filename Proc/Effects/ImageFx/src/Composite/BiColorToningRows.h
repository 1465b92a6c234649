#pragma once

// The two-colour toning's one pass over BGRA pixels: the split-toned colour of each pixel's luma, the
// pixel laid over it at the blend's opacity, the vibrance and the brightness curve, from the source pixels
// straight to the result, band by band on all threads. Built for the baseline and, where the build has it,
// for AVX2 (Kernels/CpuDispatch.h), picked once per call; both give the same bytes.

#include <MediaCore/Frames/PlaneTemplate.h>
#include <MediaCore/Settings/Color.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zelbor {
namespace Proc {

class ByteCurve;

namespace BiColorToningDetail {

// The fixed steps after the split toning.
constexpr int BLEND_OPACITY = 127;
constexpr int VIBRANCE_STRENGTH = 50;
constexpr int BRIGHTNESS = 10;

// Luma weights of blue, green and red in 1/65536, as the runtime's split toning and vibrance take them.
constexpr unsigned WEIGHT_BLUE = 7471;
constexpr unsigned WEIGHT_GREEN = 38470;
constexpr unsigned WEIGHT_RED = 19595;

inline unsigned HighHalf(unsigned value, unsigned weight)
{
    return ((value << 8) * weight) >> 16;
}

// The luma in 1/256 steps the runtime's split toning and vibrance start from.
inline unsigned Luma256(unsigned b, unsigned g, unsigned r)
{
    return HighHalf(b, WEIGHT_BLUE) + HighHalf(g, WEIGHT_GREEN) + HighHalf(r, WEIGHT_RED);
}

inline std::uint8_t RoundedByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// The toning of width x height BGRA pixels from in to out, dark to light through the pixels' lumas, with
// the brightness curve of the chain.
void Tone(const Color& dark, const Color& light, const ByteCurve& brightness, const ConstPlane& in,
          const Plane& out, std::uint32_t width, std::uint32_t height);

// The pass built for AVX2 (BiColorToningRowsAvx2.cpp), where the build has it.
namespace Avx2 {
void Tone(const Color& dark, const Color& light, const ByteCurve& brightness, const ConstPlane& in,
          const Plane& out, std::uint32_t width, std::uint32_t height);
}  // namespace Avx2

}  // namespace BiColorToningDetail
}  // namespace Proc
}  // namespace Zelbor
