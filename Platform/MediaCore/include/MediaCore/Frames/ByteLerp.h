#pragma once

// The blend step of the runtime's blender and of the effects that blend as it does: byte a moved toward
// byte b by weight / FULL_BYTE_WEIGHT (opacity times alpha, each out of 255), rounded.

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MEDIACORE_BYTE_LERP_AVX2 1
#define MEDIACORE_BYTE_LERP_AVX512 1
#define MEDIACORE_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#else
#define MEDIACORE_BYTE_LERP_AVX2 0
#define MEDIACORE_BYTE_LERP_AVX512 0
#endif

namespace Zelbor {
namespace Proc {

constexpr unsigned FULL_BYTE_WEIGHT = 255u * 255u;

inline std::uint8_t ByteLerp(unsigned a, unsigned b, unsigned weight)
{
    return static_cast<std::uint8_t>((a * (FULL_BYTE_WEIGHT - weight) + b * weight + FULL_BYTE_WEIGHT / 2) /
                                     FULL_BYTE_WEIGHT);
}

#if MEDIACORE_BYTE_LERP_AVX2
// ByteLerp of the eight low bytes of t toward those of s by eight weights, in 32-bit lanes, for code
// compiled for AVX2 and run where the processor has it: with d = s - t, ByteLerp is
// t + floor((d weight + FULL_BYTE_WEIGHT / 2) / FULL_BYTE_WEIGHT), whose numerator is an integer below 2^24
// in magnitude and so exact in floats; the quotient, off by at most one after the multiplication by the
// inverse, is set right from its remainder.
__attribute__((target("avx2"))) inline __m256i ByteLerpEightAvx2(const __m128i& t, const __m128i& s,
                                                                 const __m256& weights)
{
    const __m256 full = _mm256_set1_ps(static_cast<float>(FULL_BYTE_WEIGHT));
    const __m256i a = _mm256_cvtepu8_epi32(t);
    const __m256i b = _mm256_cvtepu8_epi32(s);
    const __m256 x = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(b, a)), weights),
                                   _mm256_set1_ps(static_cast<float>(FULL_BYTE_WEIGHT / 2)));
    const __m256 quotient =
        _mm256_floor_ps(_mm256_mul_ps(x, _mm256_set1_ps(1.0f / static_cast<float>(FULL_BYTE_WEIGHT))));
    const __m256 rest = _mm256_sub_ps(x, _mm256_mul_ps(quotient, full));
    __m256i q = _mm256_cvtps_epi32(quotient);
    q = _mm256_sub_epi32(q, _mm256_castps_si256(_mm256_cmp_ps(rest, full, _CMP_GE_OQ)));
    q = _mm256_add_epi32(q, _mm256_castps_si256(_mm256_cmp_ps(rest, _mm256_setzero_ps(), _CMP_LT_OQ)));
    return _mm256_add_epi32(a, q);
}

// ByteLerp of 48 bytes (sixteen three-byte pixels) of target toward source at weight 255 * opacity, in
// 16-bit lanes: the numerator x = t (255 - opacity) + s opacity + 127 stays below 65535, where x / 255
// rounded down is (x + 1 + x / 256) / 256.
__attribute__((target("avx2"))) inline void ByteLerpFortyEightAtOpacityAvx2(std::uint8_t* target,
                                                                            const std::uint8_t* source,
                                                                            unsigned opacity)
{
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(255 - opacity));
    const __m256i take = _mm256_set1_epi16(static_cast<short>(opacity));
    for (int part = 0; part < 3; ++part) {
        auto* t = reinterpret_cast<__m128i*>(target + 16 * part);
        const auto* s = reinterpret_cast<const __m128i*>(source + 16 * part);
        const __m256i x = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(t)), keep),
                             _mm256_mullo_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(s)), take)),
            _mm256_set1_epi16(127));
        const __m256i q = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
        _mm_storeu_si128(t,
                         _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(q, q), 0xD8)));
    }
}
#endif

#if MEDIACORE_BYTE_LERP_AVX512
namespace ByteLerpLanes {
// For the 48 colour bytes of sixteen four-byte pixels (three a pixel, the fourth left out), taken sixteen
// at a time: the pixel of each, and its place among the 64 bytes twice over in a 32-bit lane (bytes 0 and
// 2), so that a byte permute with the odd bytes cleared spreads a byte into the two 16-bit halves of its
// lane. And for each of the 64 bytes of the pixels, the colour byte it takes back.
struct Table
{
    std::uint32_t pixels[48];
    std::uint32_t places[48];
    std::uint8_t back[64];
};

constexpr Table MakeTable()
{
    Table table{};
    for (std::uint32_t c = 0; c < 48; ++c) {
        const std::uint32_t place = 4 * (c / 3) + c % 3;
        table.pixels[c] = c / 3;
        table.places[c] = place | place << 16;
    }
    for (std::uint32_t b = 0; b < 64; ++b)
        table.back[b] = static_cast<std::uint8_t>(b % 4 == 3 ? 0 : 3 * (b / 4) + b % 4);
    return table;
}

inline constexpr Table TABLE = MakeTable();
}  // namespace ByteLerpLanes

// ByteLerp of the first three bytes of the sixteen four-byte pixels of t toward those of s, pixel i by
// the weight in 32-bit lane i of weights (at most FULL_BYTE_WEIGHT), in integers and so exactly; the
// fourth byte of each pixel is that of fourth. Each colour byte gets a 32-bit lane: its numerator
// y = t FULL_BYTE_WEIGHT + (s - t) weight + FULL_BYTE_WEIGHT / 2 is below 2^24, from two pairs of 16-bit
// products (the weight split in two halves that fit), and for such y, y / FULL_BYTE_WEIGHT rounded down
// is (y M) >> 40 with M = ceil(2^40 / FULL_BYTE_WEIGHT) (exact while y < 2^40 / (M FULL_BYTE_WEIGHT - 2^40),
// about 1.7 10^7).
// GCC 12's AVX-512 intrinsics start some results from undefined registers and warn of them where they
// are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
MEDIACORE_TARGET_AVX512 inline __m512i ByteLerpSixteenColoursAvx512(const __m512i& t, const __m512i& s,
                                                                    const __m512i& weights,
                                                                    const __m512i& fourth)
{
    constexpr std::uint64_t multiplier = ((std::uint64_t{1} << 40) + FULL_BYTE_WEIGHT - 1) / FULL_BYTE_WEIGHT;
    const __m512i inverse = _mm512_set1_epi64(static_cast<long long>(multiplier));
    const __m512i halves = _mm512_srli_epi32(weights, 1);
    const __m512i pairs = _mm512_or_si512(halves, _mm512_slli_epi32(_mm512_sub_epi32(weights, halves), 16));
    // t FULL_BYTE_WEIGHT as t 32512 + t 32513.
    const __m512i fullPair = _mm512_set1_epi32(32512 | 32513 << 16);
    const __m512i half = _mm512_set1_epi32(static_cast<int>(FULL_BYTE_WEIGHT / 2));
    const __mmask64 lowBytes = 0x5555555555555555ull;
    __m128i parts[3];
    for (int part = 0; part < 3; ++part) {
        const __m512i places = _mm512_loadu_si512(ByteLerpLanes::TABLE.places + 16 * part);
        const __m512i tw = _mm512_maskz_permutexvar_epi8(lowBytes, places, t);
        const __m512i sw = _mm512_maskz_permutexvar_epi8(lowBytes, places, s);
        const __m512i w =
            _mm512_permutexvar_epi32(_mm512_loadu_si512(ByteLerpLanes::TABLE.pixels + 16 * part), pairs);
        const __m512i y = _mm512_add_epi32(
            _mm512_add_epi32(_mm512_madd_epi16(_mm512_sub_epi16(sw, tw), w), _mm512_madd_epi16(tw, fullPair)),
            half);
        const __m512i even = _mm512_srli_epi64(_mm512_mul_epu32(y, inverse), 40);
        // The odd lanes' quotients land in the high halves of their 64-bit lanes.
        const __m512i odd = _mm512_srli_epi64(_mm512_mul_epu32(_mm512_srli_epi64(y, 32), inverse), 8);
        parts[part] = _mm512_cvtepi32_epi8(_mm512_mask_blend_epi32(0xAAAA, even, odd));
    }
    const __m512i colours =
        _mm512_inserti32x4(_mm512_inserti32x4(_mm512_castsi128_si512(parts[0]), parts[1], 1), parts[2], 2);
    return _mm512_mask_permutexvar_epi8(fourth, 0x7777777777777777ull,
                                        _mm512_loadu_si512(ByteLerpLanes::TABLE.back), colours);
}

// ByteLerp of the 64 bytes of t toward those of s at weight 255 * opacity, in 16-bit lanes as
// ByteLerpFortyEightAtOpacityAvx2.
MEDIACORE_TARGET_AVX512 inline __m512i ByteLerpSixtyFourAtOpacityAvx512(const __m512i& t, const __m512i& s,
                                                                        unsigned opacity)
{
    const __m512i keep = _mm512_set1_epi16(static_cast<short>(255 - opacity));
    const __m512i take = _mm512_set1_epi16(static_cast<short>(opacity));
    const __m256i halves[2][2] = {{_mm512_castsi512_si256(t), _mm512_extracti64x4_epi64(t, 1)},
                                  {_mm512_castsi512_si256(s), _mm512_extracti64x4_epi64(s, 1)}};
    __m512i quotients[2];
    for (int part = 0; part < 2; ++part) {
        const __m512i x = _mm512_add_epi16(
            _mm512_add_epi16(_mm512_mullo_epi16(_mm512_cvtepu8_epi16(halves[0][part]), keep),
                             _mm512_mullo_epi16(_mm512_cvtepu8_epi16(halves[1][part]), take)),
            _mm512_set1_epi16(127));
        quotients[part] = _mm512_srli_epi16(
            _mm512_add_epi16(_mm512_add_epi16(x, _mm512_set1_epi16(1)), _mm512_srli_epi16(x, 8)), 8);
    }
    // Packing works within 128-bit quarters: the quarters put back in order after it.
    return _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7),
                                    _mm512_packus_epi16(quotients[0], quotients[1]));
}
#pragma GCC diagnostic pop
#endif

}  // namespace Proc
}  // namespace Zelbor
