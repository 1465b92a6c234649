#include "Composite/LayOverRows.h"

#include "Kernels/CpuDispatch.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <cstddef>
#include <cstdint>

namespace Zelbor {
namespace Proc {
namespace {

// The blender's step at full opacity: a moved toward b by m / 255, (a (255 - m) + b m + 127) / 255
// rounded down.
inline std::uint8_t Toward(unsigned a, unsigned b, unsigned m)
{
    const unsigned x = a * (255u - m) + b * m + 127u;
    return static_cast<std::uint8_t>((x + 1u + (x >> 8)) >> 8);
}

#if IMAGEFX_AVX2_DISPATCH
// Toward for sixteen bytes, each by its own m; x stays below 65535, where x / 255 rounded down is
// (x + 1 + x / 256) / 256.
IMAGEFX_TARGET_AVX2 inline __m128i TowardSixteenAvx2(const __m128i& a, const __m128i& b, const __m128i& m)
{
    const __m256i weights = _mm256_cvtepu8_epi16(m);
    const __m256i x = _mm256_add_epi16(
        _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_cvtepu8_epi16(a), _mm256_sub_epi16(_mm256_set1_epi16(255), weights)),
            _mm256_mullo_epi16(_mm256_cvtepu8_epi16(b), weights)),
        _mm256_set1_epi16(127));
    const __m256i q = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(q, q), 0xD8));
}

// LayOverRow sixteen pixels at a time, over all of one colour (its first three bytes at over) or a row;
// returns the pixels done.
template <bool ONE_COLOUR>
IMAGEFX_TARGET_AVX2 int LayOverRowAvx2(const std::uint8_t* frame, const std::uint8_t* over,
                                       const std::uint8_t* mask, std::uint8_t* target, int n, int bytes,
                                       bool stream)
{
    // Byte i of a pixel run takes the mask of pixel i / bytes.
    const __m128i spread3[3] = {
        _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5),
        _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10),
        _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15)};
    const __m128i spread4[4] = {
        _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3),
        _mm_setr_epi8(4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7),
        _mm_setr_epi8(8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11, 11),
        _mm_setr_epi8(12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15)};
    // The one colour over each byte of a run of sixteen pixels (three-byte pixels repeat every 48 bytes).
    __m128i colours[4] = {};
    if (ONE_COLOUR) {
        std::uint8_t pattern[64];
        for (int b = 0; b < 64; ++b)
            pattern[b] = over[b % bytes < 3 ? b % bytes : 0];
        for (int part = 0; part < 4; ++part)
            colours[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 16 * part));
    }
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Runs of sixteen pixels start at multiples of 16 bytes from the row's start.
    stream = stream && reinterpret_cast<std::uintptr_t>(target) % 16 == 0;
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        const bool clear = _mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128())) == 0xFFFF;
        for (int part = 0; part < bytes; ++part) {
            const std::size_t offset =
                static_cast<std::size_t>(bytes) * i + 16 * static_cast<std::size_t>(part);
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + offset));
            __m128i r = a;  // mask 0 keeps the frame's pixels
            if (!clear) {
                const __m128i b = ONE_COLOUR
                                      ? colours[part]
                                      : _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + offset));
                r = TowardSixteenAvx2(a, b, _mm_shuffle_epi8(m, bytes == 3 ? spread3[part] : spread4[part]));
                if (bytes == 4)
                    r = _mm_blendv_epi8(r, a, alphas);  // the frame's alpha stays
            }
            auto* out = reinterpret_cast<__m128i*>(target + offset);
            if (stream)
                _mm_stream_si128(out, r);
            else
                _mm_storeu_si128(out, r);
        }
    }
    if (stream)
        _mm_sfence();
    return i;
}
#endif

#if IMAGEFX_AVX512_DISPATCH
#define LAY_OVER_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))
// GCC 12's AVX-512 intrinsics start some results from undefined registers and warn of them where they are
// inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// Toward for 32 bytes a toward the words of over by the 32 bytes m.
LAY_OVER_TARGET_AVX512 inline __m512i TowardThirtyTwoWordsAvx512(const __m256i& a, const __m512i& over,
                                                                 const __m256i& m)
{
    const __m512i weights = _mm512_cvtepu8_epi16(m);
    const __m512i x = _mm512_add_epi16(
        _mm512_add_epi16(
            _mm512_mullo_epi16(_mm512_cvtepu8_epi16(a), _mm512_sub_epi16(_mm512_set1_epi16(255), weights)),
            _mm512_mullo_epi16(over, weights)),
        _mm512_set1_epi16(127));
    return _mm512_srli_epi16(
        _mm512_add_epi16(_mm512_add_epi16(x, _mm512_set1_epi16(1)), _mm512_srli_epi16(x, 8)), 8);
}

// LayOverRow of four-byte pixels, sixteen at a time in 512-bit vectors, over all of one colour (its first
// three bytes at over) or a row; returns the pixels done.
template <bool ONE_COLOUR>
LAY_OVER_TARGET_AVX512 int LayOverFourByteRowAvx512(const std::uint8_t* frame, const std::uint8_t* over,
                                                    const std::uint8_t* mask, std::uint8_t* target, int n,
                                                    bool stream)
{
    const __m512i colour =
        ONE_COLOUR
            ? _mm512_cvtepu8_epi16(_mm256_set1_epi32(static_cast<int>(
                  over[0] | static_cast<unsigned>(over[1]) << 8 | static_cast<unsigned>(over[2]) << 16)))
            : _mm512_setzero_si512();
    // Byte b of the sixteen pixels takes the mask of pixel b / 4.
    alignas(64) std::uint8_t spread[64];
    for (int b = 0; b < 64; ++b)
        spread[b] = static_cast<std::uint8_t>(b / 4);
    const __m512i spreadIndex = _mm512_load_si512(spread);
    const __mmask64 alphas = 0x8888888888888888ull;
    // Packing works within 128-bit quarters: the quarters put back in order after it.
    const __m512i order = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
    // Rows start 32 bytes apart at least: streamed in halves of 32 bytes.
    stream = stream && reinterpret_cast<std::uintptr_t>(target) % 32 == 0;
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        const __m512i a = _mm512_loadu_si512(frame + 4 * static_cast<std::size_t>(i));
        __m512i r = a;  // mask 0 keeps the frame's pixels
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128())) != 0xFFFF) {
            const __m512i weights = _mm512_permutexvar_epi8(spreadIndex, _mm512_zextsi128_si512(m));
            __m512i overLow = colour;
            __m512i overHigh = colour;
            if (!ONE_COLOUR) {
                const __m512i o = _mm512_loadu_si512(over + 4 * static_cast<std::size_t>(i));
                overLow = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(o));
                overHigh = _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(o, 1));
            }
            const __m512i low = TowardThirtyTwoWordsAvx512(_mm512_castsi512_si256(a), overLow,
                                                           _mm512_castsi512_si256(weights));
            const __m512i high = TowardThirtyTwoWordsAvx512(_mm512_extracti64x4_epi64(a, 1), overHigh,
                                                            _mm512_extracti64x4_epi64(weights, 1));
            // The frame's alpha stays.
            r = _mm512_mask_blend_epi8(alphas,
                                       _mm512_permutexvar_epi64(order, _mm512_packus_epi16(low, high)), a);
        }
        std::uint8_t* out = target + 4 * static_cast<std::size_t>(i);
        if (stream) {
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out), _mm512_castsi512_si256(r));
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out + 32), _mm512_extracti64x4_epi64(r, 1));
        } else {
            _mm512_storeu_si512(out, r);
        }
    }
    if (stream)
        _mm_sfence();
    return i;
}
#pragma GCC diagnostic pop
#endif

// LayOverRow over all of one colour (its first three bytes at over) or a row.
template <bool ONE_COLOUR>
void LayRow(const std::uint8_t* frame, const std::uint8_t* over, const std::uint8_t* mask,
            std::uint8_t* target, int n, int bytes, bool stream)
{
    int i = 0;
#if IMAGEFX_AVX512_DISPATCH
    if (bytes == 4 && CpuDispatch::HasAvx512Vbmi())
        i = LayOverFourByteRowAvx512<ONE_COLOUR>(frame, over, mask, target, n, stream);
#endif
#if IMAGEFX_AVX2_DISPATCH
    if (i == 0 && CpuDispatch::HasAvx2())
        i = LayOverRowAvx2<ONE_COLOUR>(frame, over, mask, target, n, bytes, stream);
#endif
    for (; i < n; ++i) {
        const std::size_t at = static_cast<std::size_t>(bytes) * i;
        const std::uint8_t* o = ONE_COLOUR ? over : over + at;
        for (int c = 0; c < 3; ++c)
            target[at + c] = Toward(frame[at + c], o[c], mask[i]);
        if (bytes == 4)
            target[at + 3] = frame[at + 3];
    }
}

}  // namespace

int RowBlendBytes(int format)
{
    switch (format) {
        case PIX_FMT_BGR24:
        case PIX_FMT_RGB24:
            return 3;
        case PIX_FMT_BGRA:
        case PIX_FMT_RGBA:
            return 4;
        default:
            return 0;
    }
}

void LayOverRow(const std::uint8_t* frame, const std::uint8_t* over, const std::uint8_t* mask,
                std::uint8_t* target, int n, int bytes, bool stream)
{
    LayRow<false>(frame, over, mask, target, n, bytes, stream);
}

void LayColourOverRow(const std::uint8_t* frame, const std::uint8_t* colour, const std::uint8_t* mask,
                      std::uint8_t* target, int n, int bytes, bool stream)
{
    LayRow<true>(frame, colour, mask, target, n, bytes, stream);
}

}  // namespace Proc
}  // namespace Zelbor
