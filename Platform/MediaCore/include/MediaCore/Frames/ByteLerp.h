#pragma once

// The blend step of the runtime's blender and of the effects that blend as it does: byte a moved toward
// byte b by weight / FULL_BYTE_WEIGHT (opacity times alpha, each out of 255), rounded.

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MEDIACORE_BYTE_LERP_AVX2 1
#else
#define MEDIACORE_BYTE_LERP_AVX2 0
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

}  // namespace Proc
}  // namespace Zelbor
