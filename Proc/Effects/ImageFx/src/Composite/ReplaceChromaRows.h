#pragma once

#include <cstdint>

namespace Zelbor {
namespace Proc {

class ByteCurve;

// The colour replacement's per-row pass: the replacement colour laid over a row of packed pixels through
// its mask, the luma kept and the brightness curve applied when asked. The kernel is picked once per
// frame: vectors as wide as the processor runs (Kernels/CpuDispatch.h), the same bytes either way.
namespace ReplaceChromaRows {

// Byte positions of red, green, blue and alpha in a packed pixel.
template <int R, int G, int B, int A>
struct PackedOrder
{
    static constexpr int r = R;
    static constexpr int g = G;
    static constexpr int b = B;
    static constexpr int a = A;
};

// The layer: the replacement colour's bytes and the blend opacity (0 to 255), weighing each pixel with
// opacity times its mask byte; keepLuma gives the result the frame's own luma with the composite's chroma.
struct Layer
{
    unsigned red = 0;
    unsigned green = 0;
    unsigned blue = 0;
    unsigned opacity = 0;
    bool keepLuma = false;
};

// One row: width pixels from in and their mask bytes to out, then the curve when there is one.
using Kernel = void (*)(const Layer& layer, const ByteCurve* curve, const std::uint8_t* in,
                        const std::uint8_t* mask, std::uint32_t width, std::uint8_t* out);

// The kernel for pixels of byte order O on this processor.
template <class O>
Kernel KernelFor();

// The layer over width pixels one at a time, without the curve.
template <class O>
void LayPixels(const Layer& layer, const std::uint8_t* in, const std::uint8_t* mask, std::uint32_t width,
               std::uint8_t* out);

// The kernels built for AVX2 (ReplaceChromaRowsAvx2.cpp), where the build has them.
namespace Avx2 {
template <class O>
Kernel KernelFor();
}  // namespace Avx2

}  // namespace ReplaceChromaRows
}  // namespace Proc
}  // namespace Zelbor
