/*
 * Checks the AVX-512 byte blends against the scalar ByteLerp, byte for byte, so that both give the
 * same pixels. Each test skips itself if the processor lacks the instructions, fills 64-byte
 * blocks from a fixed-seed generator, passes them through a small wrapper that loads and stores
 * the vectors, and compares the result with the scalar one. The tests exist only where
 * MEDIACORE_BYTE_LERP_AVX512 is set.
 */
#include <MediaCore/Frames/ByteLerp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace Zelbor {
namespace Proc {
namespace {

#if MEDIACORE_BYTE_LERP_AVX512
// Being compiled in says nothing about the machine at run time, so the tests ask this before they
// touch a vector; an unsupported instruction would end the whole process.
bool RunsAvx512Vbmi()
{
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

// Unaligned loads let plain std::array storage serve, but each pointer must reach 64 bytes; for
// weights that is 16 values of 32 bits, one per pixel.
MEDIACORE_TARGET_AVX512 void LerpSixteenColours(const std::uint8_t* t, const std::uint8_t* s,
                                                const std::uint32_t* weights, const std::uint8_t* fourth,
                                                std::uint8_t* out)
{
    _mm512_storeu_si512(
        out, ByteLerpSixteenColoursAvx512(_mm512_loadu_si512(t), _mm512_loadu_si512(s),
                                          _mm512_loadu_si512(weights), _mm512_loadu_si512(fourth)));
}

MEDIACORE_TARGET_AVX512 void LerpSixtyFourAtOpacity(std::uint8_t* target, const std::uint8_t* source,
                                                    unsigned opacity)
{
    _mm512_storeu_si512(target, ByteLerpSixtyFourAtOpacityAvx512(_mm512_loadu_si512(target),
                                                                 _mm512_loadu_si512(source), opacity));
}

// Every weight from 0 to full, each with pixels of varied bytes (the extremes among them), against the
// scalar step: each colour byte lands on its own pixel and channel, and the fourth bytes come from fourth.
TEST(ByteLerpTest, SixteenColoursMatchTheScalarStepAtEveryWeight)
{
    if (!RunsAvx512Vbmi())
        GTEST_SKIP() << "the processor has no AVX-512 byte permutes";
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(state >> 16);
    };
    std::array<std::uint8_t, 64> t{}, s{}, fourth{}, out{};
    std::array<std::uint32_t, 16> weights{};
    for (std::uint32_t first = 0; first <= FULL_BYTE_WEIGHT; first += 16) {
        for (std::size_t i = 0; i < 64; ++i) {
            t[i] = next();
            s[i] = next();
            fourth[i] = next();
        }
        // The extremes of the difference, one pixel each way.
        t[0] = t[1] = t[2] = 0;
        s[0] = s[1] = s[2] = 255;
        t[4] = t[5] = t[6] = 255;
        s[4] = s[5] = s[6] = 0;
        // Sixteen consecutive weights share one call: first = 32 gives 32 to 47. The clamp keeps
        // the last block from going beyond the full weight.
        for (std::uint32_t p = 0; p < 16; ++p)
            weights[p] = std::min(first + p, FULL_BYTE_WEIGHT);
        LerpSixteenColours(t.data(), s.data(), weights.data(), fourth.data(), out.data());
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint8_t expected = i % 4 == 3 ? fourth[i] : ByteLerp(t[i], s[i], weights[i / 4]);
            ASSERT_EQ(out[i], expected) << "byte " << i << " at weight " << weights[i / 4];
        }
    }
}

// Every opacity, with the extremes and varied bytes, against the scalar step at weight 255 * opacity.
TEST(ByteLerpTest, SixtyFourAtOpacityMatchTheScalarStep)
{
    if (!RunsAvx512Vbmi())
        GTEST_SKIP() << "the processor has no AVX-512 byte permutes";
    std::uint32_t state = 777;
    std::array<std::uint8_t, 64> t{}, s{}, out{};
    for (unsigned opacity = 0; opacity <= 255; ++opacity) {
        for (std::size_t i = 0; i < 64; ++i) {
            // One state feeds both bytes, from bits 16 to 23 and 24 to 31. Bytes 0 and 1 are set
            // to the extremes instead: 0 against 255, then 255 against 0.
            state = state * 1103515245u + 12345u;
            t[i] = static_cast<std::uint8_t>(i < 2 ? 255 * i : state >> 16);
            s[i] = static_cast<std::uint8_t>(i < 2 ? 255 * (1 - i) : state >> 24);
        }
        // The blend overwrites its target, so it runs on a copy and t stays intact for the scalar
        // result.
        out = t;
        LerpSixtyFourAtOpacity(out.data(), s.data(), opacity);
        for (std::size_t i = 0; i < 64; ++i)
            ASSERT_EQ(out[i], ByteLerp(t[i], s[i], 255 * opacity))
                << "byte " << i << " at opacity " << opacity;
    }
}
#endif

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
