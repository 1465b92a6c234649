#pragma once

// Whole-frame passes over packed RGB pixels (RGB24, BGR24, RGBA, BGRA: PackedYuv's layouts) that work on
// each pixel's YUV form, from the source pixels straight to the result, band by band on all threads. Each
// pass is built for the baseline and, where the build has it, for AVX2 (Kernels/CpuDispatch.h), picked
// once per call; both give the same bytes.

#include "Effects/PixelTables.h"

#include <MediaCore/Frames/PlaneTemplate.h>

#include <opencv2/core/hal/intrin.hpp>

#include <array>
#include <cstdint>

#if CV_SIMD

namespace Zelbor {
namespace Proc {
namespace PackedPasses {

// Each pixel's luma through lookup with its own chroma; alpha as a round trip through YUV leaves it.
template <class L>
void MapLuma(const PixelTables::Table& lookup, const ConstPlane& in, const Plane& out, std::uint32_t width,
             std::uint32_t height);

// Each pixel's luma with the chroma of its colour shifted by shifts (red, green, blue; -255..255, the
// shifted bytes limited to 0..255); alpha as above.
template <class L>
void ShiftChroma(const std::array<int, 3>& shifts, const ConstPlane& in, const Plane& out,
                 std::uint32_t width, std::uint32_t height);

// The passes built for AVX2 (PackedPassesAvx2.cpp), where the build has them.
namespace Avx2 {
template <class L>
void MapLuma(const PixelTables::Table& lookup, const ConstPlane& in, const Plane& out, std::uint32_t width,
             std::uint32_t height);
template <class L>
void ShiftChroma(const std::array<int, 3>& shifts, const ConstPlane& in, const Plane& out,
                 std::uint32_t width, std::uint32_t height);
}  // namespace Avx2

}  // namespace PackedPasses
}  // namespace Proc
}  // namespace Zelbor

#endif
