// The details enhancement's last pass built for AVX-512 with byte permutes (VBMI). This source alone is
// compiled for that instruction set (see the library's CMakeLists) and called only when the processor
// runs it.

#include "Kernels/CpuDispatch.h"

#if IMAGEFX_AVX512_DISPATCH && defined(__AVX512VBMI__) && defined(__AVX512BW__)

#include "Composite/DetailsOverlayRows.h"

#include <immintrin.h>

namespace Zelbor {
namespace Proc {
namespace DetailsOverlayRows {
namespace {

// A 256-level byte table in four 64-byte quarters, looked up 64 bytes at a time.
struct ByteTable
{
    explicit ByteTable(const std::uint8_t* levels)
        : q0(_mm512_loadu_si512(levels)),
          q1(_mm512_loadu_si512(levels + 64)),
          q2(_mm512_loadu_si512(levels + 128)),
          q3(_mm512_loadu_si512(levels + 192))
    {
    }

    __m512i operator()(__m512i index) const
    {
        const __m512i low = _mm512_permutex2var_epi8(q0, index, q1);
        const __m512i high = _mm512_permutex2var_epi8(q2, index, q3);
        return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
    }

    __m512i q0, q1, q2, q3;
};

// (worked * (255 - keep) + unprocessed * keep + 127) / 255 in 16-bit lanes (at most 65152, where the
// multiply by 0x8081 and shift by 23 divides exactly).
inline __m512i OverWords(__m512i worked, __m512i unprocessed, __m512i keep)
{
    const __m512i sum = _mm512_add_epi16(
        _mm512_add_epi16(_mm512_mullo_epi16(worked, _mm512_sub_epi16(_mm512_set1_epi16(255), keep)),
                         _mm512_mullo_epi16(unprocessed, keep)),
        _mm512_set1_epi16(127));
    return _mm512_srli_epi16(_mm512_mulhi_epu16(sum, _mm512_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Each of the sixteen bytes at bytes spread over four bytes (a pixel) of a vector.
inline __m512i Spread(const std::uint8_t* bytes)
{
    const __m512i index = _mm512_set_epi32(0x0f0f0f0f, 0x0e0e0e0e, 0x0d0d0d0d, 0x0c0c0c0c, 0x0b0b0b0b,
                                           0x0a0a0a0a, 0x09090909, 0x08080808, 0x07070707, 0x06060606,
                                           0x05050505, 0x04040404, 0x03030303, 0x02020202, 0x01010101, 0);
    const __m512i sixteen = _mm512_zextsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
    return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, index, sixteen);
}

}  // namespace

void Avx512(const Pass& pass, const std::uint8_t* p, const std::uint8_t* l, const std::uint8_t* e,
            std::uint32_t width, std::uint8_t* o)
{
    const ByteTable curve(pass.curve);
    const ByteTable midTones(pass.midTones);
    const __mmask64 alphaBytes = 0x8888888888888888ull;
    const __m512i opaque = _mm512_set1_epi8(static_cast<char>(255));
    const __m512i lowBytes = _mm512_set1_epi16(0x00ff);

    std::uint32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m512i pixels = _mm512_loadu_si512(p + 4 * x);
        // Translucent pixels laid over black take the one-pixel path.
        if (pass.overBlack && _mm512_mask_cmpneq_epi8_mask(alphaBytes, pixels, opaque) != 0) {
            Scalar(pass, p + 4 * x, l + x, e + x, 16, o + 4 * x);
            continue;
        }
        const __m512i level = Spread(l + x);
        const __m512i target = Spread(e + x);
        // The byte plus the luma's change, clamped: one of up and down is zero.
        const __m512i up = _mm512_subs_epu8(target, level);
        const __m512i down = _mm512_subs_epu8(level, target);
        const __m512i shifted = _mm512_subs_epu8(_mm512_adds_epu8(pixels, up), down);
        const __m512i worked = curve(shifted);
        const __m512i keep = midTones(level);

        const __m512i even = OverWords(_mm512_and_si512(worked, lowBytes), _mm512_and_si512(pixels, lowBytes),
                                       _mm512_and_si512(keep, lowBytes));
        const __m512i odd =
            OverWords(_mm512_srli_epi16(worked, 8), _mm512_srli_epi16(pixels, 8), _mm512_srli_epi16(keep, 8));
        const __m512i blended = _mm512_or_si512(even, _mm512_slli_epi16(odd, 8));
        const __m512i result = _mm512_mask_blend_epi8(alphaBytes, blended, pass.overBlack ? opaque : pixels);
        _mm512_storeu_si512(o + 4 * x, result);
    }
    if (x < width)
        Scalar(pass, p + 4 * x, l + x, e + x, width - x, o + 4 * x);
}

}  // namespace DetailsOverlayRows
}  // namespace Proc
}  // namespace Zelbor

#endif
