/*
 * Convolves one output row with the kernel's weights in 16-float AVX-512 vectors. Avx512 walks the
 * row from left to right, giving stretches of 128 floats to RunOf128 and the remainder to RunOf16
 * in steps of up to 16. Both start their sums at 0 and visit the weights in the same row-by-row
 * order, so a float's sum does not depend on which of them computes it. They share no state, and
 * each call writes its own stretch of sums once, after the last weight.
 */
#include "Kernels/BokehRows.h"

#include "Kernels/CpuDispatch.h"

namespace Zelbor {
namespace Proc {
namespace BokehRows {

#if IMAGEFX_AVX512_DISPATCH
namespace {

// The sums of 128 floats from from over all the weights, in eight registers (eight chains of sums, enough
// to keep the adders busy).
void RunOf128(const float* line, std::size_t paddedRow, const float* weights, std::uint32_t kw,
              std::uint32_t kh, float* sums, std::size_t from)
{
    __m512 a0 = _mm512_setzero_ps(), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0, a7 = a0;
    for (std::uint32_t ky = 0; ky < kh; ++ky) {
        const float* row = line + std::size_t{ky} * paddedRow + from;
        for (std::uint32_t kx = 0; kx < kw; ++kx) {
            const float k = weights[std::size_t{ky} * kw + kx];
            // Skipping a zero weight saves eight loads and keeps an infinite or NaN sample under
            // it out of the sums. RunOf16 has to skip the same weights.
            if (k == 0.0f)
                continue;
            const __m512 w = _mm512_set1_ps(k);
            // One kernel column is 3 floats further on, so float 5 of the row is summed from
            // floats 5, 8, 11 and so on.
            const float* p = row + std::size_t{kx} * 3;
            a0 = _mm512_add_ps(a0, _mm512_mul_ps(_mm512_loadu_ps(p), w));
            a1 = _mm512_add_ps(a1, _mm512_mul_ps(_mm512_loadu_ps(p + 16), w));
            a2 = _mm512_add_ps(a2, _mm512_mul_ps(_mm512_loadu_ps(p + 32), w));
            a3 = _mm512_add_ps(a3, _mm512_mul_ps(_mm512_loadu_ps(p + 48), w));
            a4 = _mm512_add_ps(a4, _mm512_mul_ps(_mm512_loadu_ps(p + 64), w));
            a5 = _mm512_add_ps(a5, _mm512_mul_ps(_mm512_loadu_ps(p + 80), w));
            a6 = _mm512_add_ps(a6, _mm512_mul_ps(_mm512_loadu_ps(p + 96), w));
            a7 = _mm512_add_ps(a7, _mm512_mul_ps(_mm512_loadu_ps(p + 112), w));
        }
    }
    float* out = sums + from;
    _mm512_storeu_ps(out, a0);
    _mm512_storeu_ps(out + 16, a1);
    _mm512_storeu_ps(out + 32, a2);
    _mm512_storeu_ps(out + 48, a3);
    _mm512_storeu_ps(out + 64, a4);
    _mm512_storeu_ps(out + 80, a5);
    _mm512_storeu_ps(out + 96, a6);
    _mm512_storeu_ps(out + 112, a7);
}

// The sums of the floats from from under last (at most 16) over all the weights.
void RunOf16(const float* line, std::size_t paddedRow, const float* weights, std::uint32_t kw,
             std::uint32_t kh, float* sums, std::size_t from, __mmask16 last)
{
    __m512 a = _mm512_setzero_ps();
    for (std::uint32_t ky = 0; ky < kh; ++ky) {
        const float* row = line + std::size_t{ky} * paddedRow + from;
        for (std::uint32_t kx = 0; kx < kw; ++kx) {
            const float k = weights[std::size_t{ky} * kw + kx];
            if (k != 0.0f)
                a = _mm512_add_ps(a, _mm512_mul_ps(_mm512_maskz_loadu_ps(last, row + std::size_t{kx} * 3),
                                                   _mm512_set1_ps(k)));
        }
    }
    // Lanes outside last are neither loaded nor stored, so the final step stays inside the row.
    _mm512_mask_storeu_ps(sums + from, last, a);
}

}  // namespace

void Avx512(const float* line, std::size_t paddedRow, const float* weights, std::uint32_t kw,
            std::uint32_t kh, float* sums, std::size_t blockFloats)
{
    std::size_t i = 0;
    for (; i + 128 <= blockFloats; i += 128)
        RunOf128(line, paddedRow, weights, kw, kh, sums, i);
    for (; i < blockFloats; i += 16) {
        const std::size_t left = blockFloats - i;
        // With blockFloats 168, floats 0 to 127 go to RunOf128, 128 to 159 take two full masks,
        // and the last 8 get (1 << 8) - 1 = 0xFF.
        RunOf16(line, paddedRow, weights, kw, kh, sums, i,
                static_cast<__mmask16>(left >= 16 ? 0xFFFF : (1u << left) - 1u));
    }
}
#endif

}  // namespace BokehRows
}  // namespace Proc
}  // namespace Zelbor
