#pragma once

#include <cstddef>
#include <cstdint>

namespace Zelbor {
namespace Proc {

// One output row of the bokeh convolution before scaling: for each of blockFloats floats (a multiple of
// 8) the sum over the kernel's weights that are not zero, row by row, of the weight times the padded
// sample under it, added in that order to 0 with products and sums rounded one by one (no fused
// multiply-add), so every kernel gives the same floats. The kernel is picked once: 512-bit vectors that
// keep a run of sums in registers over all weights when the processor has AVX-512, else 128-bit vectors.
namespace BokehRows {

// line: the first padded row under the kernel; paddedRow: floats from one padded row to the next;
// weights: kw x kh; sums: blockFloats floats.
using Kernel = void (*)(const float* line, std::size_t paddedRow, const float* weights, std::uint32_t kw,
                        std::uint32_t kh, float* sums, std::size_t blockFloats);

void Vector128(const float* line, std::size_t paddedRow, const float* weights, std::uint32_t kw,
               std::uint32_t kh, float* sums, std::size_t blockFloats);

// Built and called only where the processor has AVX-512.
void Avx512(const float* line, std::size_t paddedRow, const float* weights, std::uint32_t kw,
            std::uint32_t kh, float* sums, std::size_t blockFloats);

Kernel Pick();

}  // namespace BokehRows
}  // namespace Proc
}  // namespace Zelbor
