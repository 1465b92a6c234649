/*
 * Checks the alpha blending kernels in three ways: against known bytes, against formulas restated
 * here, and against each other. KernelSet gathers the portable, SSE2 and public functions under
 * common signatures, so that one table of cases can run on each set. The comparisons need exact
 * equality, not closeness, so a change of rounding in one implementation alone shows up. Several
 * tests enumerate all byte pairs in a 256 by 256 plane, while others use random planes with fixed
 * seeds and look for writes outside the row.
 */
#include <ImageFx/Kernels/AlphaBlend.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

using PlaneKernel = void (*)(std::uint8_t*, std::int32_t, const std::uint8_t*, std::int32_t, std::uint32_t,
                             std::uint32_t, std::uint32_t);
using AlphaPlaneKernel = void (*)(std::uint8_t*, std::int32_t, const std::uint8_t*, std::int32_t,
                                  const std::uint8_t*, std::int32_t, std::uint32_t, std::uint32_t,
                                  std::uint32_t);
using AccurateKernel = void (*)(std::uint8_t*, std::int32_t, const std::uint8_t*, std::int32_t,
                                const std::uint8_t*, std::int32_t, const std::uint16_t*, std::int32_t,
                                std::uint32_t, std::uint32_t);

// The portable, vector and public kernel of each operation.
struct KernelSet
{
    // The sets below fill these fields by position. Several fields share a signature, so two
    // swapped entries would still compile and the wrong kernel would run under a name.
    const char* name;
    PlaneKernel plane;
    AlphaPlaneKernel planeAlpha;
    AlphaPlaneKernel planeAlphaNV;
    PlaneKernel rgba;
    PlaneKernel argb;
    AlphaPlaneKernel rgb0;
    AlphaPlaneKernel zrgb;
    PlaneKernel rgb0A;
    PlaneKernel zrgbA;
};

const KernelSet kPortable{"portable",         BlendPlane_CPP,    BlendPlaneAlpha_CPP, BlendPlaneAlphaNV_CPP,
                          BlendRGBA32_CPP,    BlendARGB32_CPP,   BlendRGB032_CPP,     Blend0RGB32_CPP,
                          BlendRGB0_A_32_CPP, Blend0RGB_A_32_CPP};
const KernelSet kVector{
    "SSE2",           BlendPlane_SSE2,  BlendPlaneAlpha_SSE2, BlendPlaneAlphaNV_SSE2, BlendRGBA32_SSE2,
    BlendARGB32_SSE2, BlendRGB032_SSE2, Blend0RGB32_SSE2,     BlendRGB0_A_32_SSE2,    Blend0RGB_A_32_SSE2};
const KernelSet kPublic{"public",    BlendPlane,  BlendPlaneAlpha, BlendPlaneAlphaNV, BlendRGBA32,
                        BlendARGB32, BlendRGB032, Blend0RGB32,     BlendRGB0_A_32,    Blend0RGB_A_32};
const KernelSet* const kSets[] = {&kPortable, &kVector, &kPublic};

// Draws from the caller's generator and advances it, so successive calls give different planes
// while a fixed seed repeats the whole sequence. The distribution works on int because the
// standard does not allow it for 8-bit types.
Bytes RandomBytes(std::size_t count, std::mt19937& rng)
{
    Bytes bytes(count);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::uint8_t& b : bytes)
        b = static_cast<std::uint8_t>(byte(rng));
    return bytes;
}

unsigned Floor255(unsigned x)
{
    return x / 255;
}

// The reference rule for one sample: the weights 255 - w and w add up to 255, so the result stays
// within a byte, and the division rounds down. For d = 10, s = 200, w = 100 the sum is 1550 +
// 20000 = 21550, which gives 84.
unsigned Mix(unsigned d, unsigned s, unsigned w)
{
    return Floor255(d * (255 - w) + s * w);
}

TEST(AlphaBlendKernelsTest, KnownResultsOfEveryKernelSet)
{
    struct Case
    {
        const char* name;
        // Takes the set as an argument, so one table entry serves all three sets.
        std::function<Bytes(const KernelSet&)> run;
        Bytes expected;
    };
    // Builds a case for a single sample. The inner lambda must capture by value, as it runs after
    // the parameters of the outer one are gone.
    const auto plane = [](unsigned d, unsigned s, unsigned opacity) {
        return [=](const KernelSet& k) {
            Bytes dst{static_cast<std::uint8_t>(d)};
            const Bytes src{static_cast<std::uint8_t>(s)};
            k.plane(dst.data(), 1, src.data(), 1, 1, 1, opacity);
            return dst;
        };
    };
    // Two samples share one alpha value, over fixed destination 40, 50 and source 200, 210.
    const auto planeAlpha = [](unsigned alpha, unsigned opacity) {
        return [=](const KernelSet& k) {
            Bytes dst{40, 50};
            const Bytes src{200, 210};
            const Bytes a(2, static_cast<std::uint8_t>(alpha));
            k.planeAlpha(dst.data(), 2, src.data(), 2, a.data(), 2, 2, 1, opacity);
            return dst;
        };
    };
    // One packed pixel, with alpha in byte 0 for ARGB and in byte 3 for RGBA. The destination is
    // copied, so the case can run again on the next set.
    const auto over = [](bool argb, const Bytes& dst, const Bytes& src, unsigned opacity) {
        return [=](const KernelSet& k) {
            Bytes out = dst;
            (argb ? k.argb : k.rgba)(out.data(), 4, src.data(), 4, 1, 1, opacity);
            return out;
        };
    };
    // When the resulting alpha is 0 the colours become 0 too, even at opacity 0, whereas a
    // translucent destination at opacity 0 is kept. For the opaque destination the exact weight is
    // 200/255 * 100/255, about 0.3076, and the colours 34.6, 38.45 and 42.3 are expected to the
    // nearest byte as 35, 38, 42. Mix with the floored weight 78 would give 34 for the first, so
    // it does not describe this kernel.
    const Case cases[] = {
        {"plane, opacity 0", plane(77, 200, 0), {77}},
        {"plane, opacity 255", plane(77, 200, 255), {200}},
        {"plane, 128 of 255 over 0", plane(0, 255, 128), {128}},
        {"plane alpha, alpha and opacity 255", planeAlpha(255, 255), {200, 210}},
        {"plane alpha, alpha 0", planeAlpha(0, 255), {40, 50}},
        {"RGBA, transparent over transparent", over(false, {1, 2, 3, 0}, {9, 8, 7, 0}, 255), {0, 0, 0, 0}},
        {"RGBA, opacity 0 over transparent", over(false, {10, 20, 30, 0}, {9, 8, 7, 255}, 0), {0, 0, 0, 0}},
        {"RGBA, opacity 0 over translucent",
         over(false, {10, 20, 30, 40}, {9, 8, 7, 255}, 0),
         {10, 20, 30, 40}},
        {"RGBA, opaque source at full opacity",
         over(false, {10, 20, 30, 40}, {9, 8, 7, 255}, 255),
         {9, 8, 7, 255}},
        {"RGBA, opaque destination stays opaque",
         over(false, {10, 20, 30, 255}, {90, 80, 70, 100}, 200),
         {35, 38, 42, 255}},
        {"ARGB, opacity 0 over transparent", over(true, {0, 10, 20, 30}, {255, 9, 8, 7}, 0), {0, 0, 0, 0}},
        {"ARGB, opaque source at full opacity",
         over(true, {40, 10, 20, 30}, {255, 9, 8, 7}, 255),
         {255, 9, 8, 7}},
    };
    for (const KernelSet* set : kSets) {
        for (const Case& c : cases)
            EXPECT_EQ(c.run(*set), c.expected) << set->name << ": " << c.name;
    }
}

TEST(AlphaBlendKernelsTest, PackedKernelsNeverWriteTheSpareByte)
{
    std::mt19937 rng(7);
    // An odd width leaves a remainder after any vector step of an even number of pixels, so the
    // ends of the rows are covered too.
    const std::uint32_t width = 23;
    const std::uint32_t height = 3;
    // 96 bytes per row: 92 of pixels and 4 of padding, which are compared below.
    const std::int32_t stride = 4 * width + 4;
    const Bytes src = RandomBytes(stride * height, rng);
    const Bytes alpha = RandomBytes(width * height, rng);
    for (const KernelSet* set : kSets) {
        struct Run
        {
            const char* name;
            // Index within the pixel of the byte that has to survive: 3 for RGB0, 0 for 0RGB.
            int spare;
            std::function<void(std::uint8_t*)> blend;
        };
        // The lambdas hold references to the loop's set and to the planes, so they may only be
        // used within this iteration.
        const Run runs[] = {
            {"RGB0 with alpha", 3,
             [&](std::uint8_t* d) {
                 set->rgb0(d, stride, src.data(), stride, alpha.data(), width, width, height, 200);
             }},
            {"0RGB with alpha", 0,
             [&](std::uint8_t* d) {
                 set->zrgb(d, stride, src.data(), stride, alpha.data(), width, width, height, 200);
             }},
            {"RGB0 with opacity", 3,
             [&](std::uint8_t* d) {
                 set->rgb0(d, stride, src.data(), stride, nullptr, 0, width, height, 255);
             }},
            {"0RGB with opacity", 0,
             [&](std::uint8_t* d) {
                 set->zrgb(d, stride, src.data(), stride, nullptr, 0, width, height, 90);
             }},
            {"RGB0_A", 3,
             [&](std::uint8_t* d) { set->rgb0A(d, stride, src.data(), stride, width, height, 255); }},
            {"0RGB_A", 0,
             [&](std::uint8_t* d) { set->zrgbA(d, stride, src.data(), stride, width, height, 128); }},
        };
        for (const Run& run : runs) {
            // New random bytes for each run, so a kernel that writes a constant into the spare
            // byte is very unlikely to match them by chance.
            const Bytes before = RandomBytes(stride * height, rng);
            Bytes dst = before;
            run.blend(dst.data());
            // Guards against an empty pass: a kernel that wrote nothing at all would satisfy the
            // equality checks below.
            bool colourChanged = false;
            for (std::uint32_t y = 0; y < height; ++y) {
                for (std::uint32_t x = 0; x < width; ++x) {
                    const std::size_t p = y * stride + 4 * x;
                    EXPECT_EQ(dst[p + run.spare], before[p + run.spare]) << set->name << ": " << run.name;
                    // All four bytes are compared, but the spare one is expected to be equal, so a
                    // difference here comes from a colour.
                    colourChanged = colourChanged || std::memcmp(&dst[p], &before[p], 4) != 0;
                }
                // The padding after the row is not part of the image.
                EXPECT_EQ(std::memcmp(&dst[y * stride + 4 * width], &before[y * stride + 4 * width], 4), 0)
                    << set->name << ": " << run.name;
            }
            EXPECT_TRUE(colourChanged) << set->name << ": " << run.name;
        }
    }
}

TEST(AlphaBlendKernelsTest, OpacityAloneWithoutAlphaPlane)
{
    // A stride of 0 means there is no alpha plane: the null pointer is not read.
    const Bytes src{200, 100, 50, 9, 200, 100, 50, 9};
    // With no alpha plane the opacity itself is the weight in Mix, for both layouts.
    for (const KernelSet* set : kSets) {
        for (const unsigned opacity : {0u, 100u, 255u}) {
            Bytes rgb0{10, 20, 30, 1, 10, 20, 30, 1};
            set->rgb0(rgb0.data(), 8, src.data(), 8, nullptr, 0, 2, 1, opacity);
            Bytes zrgb{1, 10, 20, 30, 1, 10, 20, 30};
            set->zrgb(zrgb.data(), 8, src.data(), 8, nullptr, 0, 2, 1, opacity);
            // Both calls read the same source bytes, but 0RGB takes its colours from bytes 1 to 3.
            // At opacity 100 the first colour is therefore 84 from 200 in RGB0, and 45 from 100 in
            // 0RGB.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(rgb0[i], Mix(Bytes{10, 20, 30}[i], src[i], opacity)) << set->name << " " << opacity;
                EXPECT_EQ(zrgb[i + 1], Mix(Bytes{10, 20, 30}[i], src[i + 1], opacity))
                    << set->name << " " << opacity;
            }
        }
    }
}

// Every pair of destination and source sample at every opacity.
TEST(AlphaBlendKernelsTest, VectorPlaneBlendEqualsPortableForAllInputs)
{
    Bytes src(65536);
    Bytes base(65536);
    // The high byte of the index is the destination and the low byte the source, so each of the
    // 65536 pairs occurs once. Index 4660, or 0x1234, pairs 18 with 52.
    for (int i = 0; i < 65536; ++i) {
        base[i] = static_cast<std::uint8_t>(i >> 8);
        src[i] = static_cast<std::uint8_t>(i);
    }
    // The counter is wider than a byte, because an 8-bit one would wrap from 255 to 0 and the loop
    // would not end.
    for (unsigned opacity = 0; opacity <= 255; ++opacity) {
        Bytes portable = base;
        Bytes vector = base;
        BlendPlane_CPP(portable.data(), 256, src.data(), 256, 256, 256, opacity);
        BlendPlane_SSE2(vector.data(), 256, src.data(), 256, 256, 256, opacity);
        ASSERT_EQ(vector, portable) << opacity;
        // A step of 257 raises both bytes by one, so this visits the pairs of equal samples, such
        // as 2 and 2 at index 514. Mix returns such a sample unchanged at any opacity, since d *
        // 255 / 255 is d.
        for (int i = 0; i < 65536; i += 257)
            ASSERT_EQ(portable[i], Mix(base[i], src[i], opacity)) << opacity;
    }
}

// Every destination and source alpha at every opacity, with random colours.
TEST(AlphaBlendKernelsTest, VectorOverEqualsPortableForAllAlphas)
{
    std::mt19937 rng(11);
    const Bytes dstColours = RandomBytes(4 * 65536, rng);
    const Bytes srcColours = RandomBytes(4 * 65536, rng);
    // The value is the position of alpha in the pixel, and it also picks the kernels: 3 for RGBA,
    // 0 for ARGB.
    for (const int alphaByte : {3, 0}) {
        const PlaneKernel portableKernel = alphaByte == 3 ? BlendRGBA32_CPP : BlendARGB32_CPP;
        const PlaneKernel vectorKernel = alphaByte == 3 ? BlendRGBA32_SSE2 : BlendARGB32_SSE2;
        // Fresh copies for each layout, because the alpha bytes are overwritten and the source is
        // rotated below.
        Bytes before = dstColours;
        Bytes src = srcColours;
        for (int i = 0; i < 65536; ++i) {
            before[4 * i + alphaByte] = static_cast<std::uint8_t>(i >> 8);
            src[4 * i + alphaByte] = static_cast<std::uint8_t>(i);
        }
        // The rotation moves whole pixels, alpha included, and adds up over the opacities. The
        // source alphas repeat every 256 pixels, so each row still holds all of them against its
        // one destination alpha, and no pair is lost.
        for (unsigned opacity = 0; opacity <= 255; ++opacity) {
            // The colours move with the opacity so that each alpha pair meets many of them.
            std::rotate(src.begin(), src.begin() + 4, src.end());
            Bytes portable = before;
            Bytes vector = before;
            portableKernel(portable.data(), 4 * 256, src.data(), 4 * 256, 256, 256, opacity);
            vectorKernel(vector.data(), 4 * 256, src.data(), 4 * 256, 256, 256, opacity);
            ASSERT_EQ(vector, portable) << "alpha byte " << alphaByte << ", opacity " << opacity;
        }
    }
}

// Random planes of every width up to 40 and odd strides, opacities 0, 255 and random.
TEST(AlphaBlendKernelsTest, VectorKernelsEqualPortableOnRandomPlanes)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<unsigned> randomOpacity(0, 255);
    // Width 0 is included: there is nothing to blend, and both kernels have to leave the buffer
    // alike. The extra bytes in the strides keep the buffers from being empty even then.
    for (std::uint32_t width = 0; width <= 40; ++width) {
        const std::uint32_t height = 3;
        // Room for four bytes per sample, the largest format used here, plus 7. The stride is odd,
        // so rows start at changing alignments, and plane kernels have much unused space after
        // each row.
        const std::int32_t stride = static_cast<std::int32_t>(4 * width + 7);
        const std::int32_t alphaStride = static_cast<std::int32_t>(width + 3);
        // The two random opacities are drawn once per width, when the list is built, and do not
        // change while the operations run.
        for (const unsigned opacity : {0u, 255u, randomOpacity(rng), randomOpacity(rng)}) {
            const Bytes before = RandomBytes(stride * height, rng);
            const Bytes src = RandomBytes(stride * height, rng);
            const Bytes alpha = RandomBytes(alphaStride * height, rng);
            // Gives kernels with different parameter lists one call form, taking the set and the
            // destination; the rest is captured from the loop.
            struct Op
            {
                const char* name;
                std::function<void(const KernelSet&, std::uint8_t*)> run;
            };
            const Op ops[] = {
                {"plane",
                 [&](const KernelSet& k, std::uint8_t* d) {
                     k.plane(d, stride, src.data(), stride, width, height, opacity);
                 }},
                {"plane alpha",
                 [&](const KernelSet& k, std::uint8_t* d) {
                     k.planeAlpha(d, stride, src.data(), stride, alpha.data(), alphaStride, width, height,
                                  opacity);
                 }},
                {"plane alpha NV",
                 [&](const KernelSet& k, std::uint8_t* d) {
                     // Handles width pairs of bytes, so it covers 2 * width bytes of a row, which
                     // still fits the stride.
                     k.planeAlphaNV(d, stride, src.data(), stride, alpha.data(), alphaStride, width, height,
                                    opacity);
                 }},
                {"RGBA",
                 [&](const KernelSet& k, std::uint8_t* d) {
                     k.rgba(d, stride, src.data(), stride, width, height, opacity);
                 }},
                {"ARGB",
                 [&](const KernelSet& k, std::uint8_t* d) {
                     k.argb(d, stride, src.data(), stride, width, height, opacity);
                 }},
                {"RGB0",
                 [&](const KernelSet& k, std::uint8_t* d) {
                     k.rgb0(d, stride, src.data(), stride, alpha.data(), alphaStride, width, height, opacity);
                 }},
                {"0RGB",
                 [&](const KernelSet& k, std::uint8_t* d) {
                     k.zrgb(d, stride, src.data(), stride, alpha.data(), alphaStride, width, height, opacity);
                 }},
                {"RGB0 without alpha",
                 [&](const KernelSet& k, std::uint8_t* d) {
                     // The null plane with stride 0 selects the weighting by opacity alone, so
                     // this path is compared apart from the one with alpha.
                     k.rgb0(d, stride, src.data(), stride, nullptr, 0, width, height, opacity);
                 }},
                {"RGB0_A",
                 [&](const KernelSet& k, std::uint8_t* d) {
                     k.rgb0A(d, stride, src.data(), stride, width, height, opacity);
                 }},
                {"0RGB_A",
                 [&](const KernelSet& k, std::uint8_t* d) {
                     k.zrgbA(d, stride, src.data(), stride, width, height, opacity);
                 }},
            };
            // Both results start from the same bytes and are compared as whole buffers, padding
            // included. A stray write by one kernel alone therefore fails as well.
            for (const Op& op : ops) {
                Bytes portable = before;
                Bytes vector = before;
                op.run(kPortable, portable.data());
                op.run(kVector, vector.data());
                ASSERT_EQ(vector, portable) << op.name << ", width " << width << ", opacity " << opacity;
            }
        }
    }
}

TEST(AlphaBlendKernelsTest, PlaneAlphaFollowsItsRule)
{
    // Every alpha at every opacity, destination and source samples random.
    std::mt19937 rng(5);
    // One row holds each alpha once, so the index of a sample is also its alpha.
    Bytes alpha(256);
    for (int i = 0; i < 256; ++i)
        alpha[i] = static_cast<std::uint8_t>(i);
    for (unsigned opacity = 0; opacity <= 255; ++opacity) {
        const Bytes before = RandomBytes(256, rng);
        const Bytes src = RandomBytes(256, rng);
        Bytes dst = before;
        BlendPlaneAlpha(dst.data(), 256, src.data(), 256, alpha.data(), 256, 256, 1, opacity);
        Bytes nv = RandomBytes(512, rng);
        // The kernel blends in place, so the original bytes are kept for the expected values and
        // for the out-of-place call.
        const Bytes nvBefore = nv;
        const Bytes nvSrc = RandomBytes(512, rng);
        BlendPlaneAlphaNV(nv.data(), 512, nvSrc.data(), 512, alpha.data(), 256, 256, 1, opacity);
        for (unsigned i = 0; i < 256; ++i) {
            // Two divisions, each rounding down: opacity and alpha are first combined into a whole
            // weight, then the samples are mixed. Opacity 200 and alpha 100 give 78, and 10 mixed
            // with 90 then gives 34. Merging the divisions could change the result by one.
            const unsigned w = opacity * i / 255;
            ASSERT_EQ(dst[i], Mix(before[i], src[i], w)) << opacity << " " << i;
            // The two bytes of a pair share the alpha at index i, so the alpha plane is half as
            // wide in bytes as the colour plane.
            ASSERT_EQ(nv[2 * i], Mix(nvBefore[2 * i], nvSrc[2 * i], w)) << opacity << " " << i;
            ASSERT_EQ(nv[2 * i + 1], Mix(nvBefore[2 * i + 1], nvSrc[2 * i + 1], w)) << opacity << " " << i;
        }
        // The out-of-place forms give what the in-place ones left.
        Bytes out(256);
        // Destination first, then the untouched backdrop, then the source blended over it; the
        // in-place form has the first two in one buffer.
        exBlendPlaneAlpha_CPP(out.data(), 256, before.data(), 256, src.data(), 256, alpha.data(), 256, 256, 1,
                              opacity);
        ASSERT_EQ(out, dst);
        Bytes outNV(512);
        exBlendPlaneAlphaNV_CPP(outNV.data(), 512, nvBefore.data(), 512, nvSrc.data(), 512, alpha.data(), 256,
                                256, 1, opacity);
        ASSERT_EQ(outNV, nv);
    }
}

// Each of the two weighted kernels has its own rounding: the vector one floors the weighted sum, the
// portable one truncates the weighted difference toward zero.
TEST(AlphaBlendKernelsTest, AccurateKernelsFollowTheirOwnRules)
{
    Bytes first(65536);
    Bytes second(65536);
    for (int i = 0; i < 65536; ++i) {
        first[i] = static_cast<std::uint8_t>(i >> 8);
        second[i] = static_cast<std::uint8_t>(i);
    }
    struct Kernel
    {
        const char* name;
        AccurateKernel run;
        // Expected sample from first, second and weight. It works on int because b - a can be
        // negative.
        std::function<int(int, int, int)> rule;
    };
    // The rules differ only when the second sample is smaller and the division is not exact. For a
    // = 1, b = 0, w = 1 the first form gives 254 / 255 = 0, while the other gives 1 + (-1 / 255) =
    // 1, as integer division drops the fraction.
    const Kernel kernels[] = {
        {"SSE2", BlendPlaneAlphaAccurate_SSE2,
         [](int a, int b, int w) { return (a * (255 - w) + b * w) / 255; }},
        {"public", BlendPlaneAlphaAccurate,
         [](int a, int b, int w) { return (a * (255 - w) + b * w) / 255; }},
        {"portable", BlendPlaneAlphaAccurate_CPP, [](int a, int b, int w) { return a + (b - a) * w / 255; }},
    };
    for (const Kernel& kernel : kernels) {
        for (int w = 0; w <= 255; ++w) {
            // Weights are 16 bits wide, so a row of 256 takes the 512 bytes passed as stride.
            const std::vector<std::uint16_t> weights(65536, static_cast<std::uint16_t>(w));
            Bytes out(65536);
            kernel.run(out.data(), 256, first.data(), 256, second.data(), 256, weights.data(), 512, 256, 256);
            for (int i = 0; i < 65536; ++i)
                ASSERT_EQ(out[i], kernel.rule(first[i], second[i], w))
                    << kernel.name << " w " << w << " at " << i;
            // At the two end weights both rules are exact, so one input has to come back
            // unchanged.
            if (w == 0) {
                ASSERT_EQ(out, first) << kernel.name;
            }
            if (w == 255) {
                ASSERT_EQ(out, second) << kernel.name;
            }
        }
    }
}

// The weight stride counts bytes in both kernels: rows of 5 weights 12 bytes apart.
TEST(AlphaBlendKernelsTest, AccurateKernelsStepTheWeightPlaneInBytes)
{
    const std::uint32_t width = 5;
    const std::uint32_t height = 3;
    // Six entries of two bytes make the 12-byte row; the sixth is padding.
    std::vector<std::uint16_t> weights(6 * height, 0);
    // Only the middle row has full weight. If the stride were counted in weights, row 1 would
    // start at entry 12, which belongs to row 2, and would yield 10 instead of 250.
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x)
            weights[6 * y + x] = static_cast<std::uint16_t>(y == 1 ? 255 : 0);
    }
    const Bytes first(width * height, 10);
    const Bytes second(width * height, 250);
    for (const AccurateKernel kernel :
         {BlendPlaneAlphaAccurate_CPP, BlendPlaneAlphaAccurate_SSE2, BlendPlaneAlphaAccurate}) {
        Bytes out(width * height);
        kernel(out.data(), width, first.data(), width, second.data(), width, weights.data(), 12, width,
               height);
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x)
                EXPECT_EQ(out[y * width + x], y == 1 ? 250 : 10) << x << ", " << y;
        }
    }
}

// Short rows (the vector kernels' remainder alone, or one step and a remainder) give the bytes the same
// samples get inside a long row.
TEST(AlphaBlendKernelsTest, ShortRowsMatchTheSameSamplesInALongRow)
{
    std::mt19937 rng(13);
    const std::uint32_t longWidth = 64;
    // The short rows start at sample 5 of the long one, so the same samples fall at a different
    // place within a vector step.
    const std::uint32_t offset = 5;
    const Bytes before = RandomBytes(4 * longWidth, rng);
    const Bytes src = RandomBytes(4 * longWidth, rng);
    const Bytes alpha = RandomBytes(longWidth, rng);
    const std::vector<std::uint16_t> weights(longWidth, 77);
    struct Op
    {
        const char* name;
        std::uint32_t bytesPerSample;
        // The caller has already moved the destination by the offset; the lambda moves the
        // sources, in units of its own format.
        std::function<void(std::uint8_t*, std::uint32_t offset, std::uint32_t width)> run;
    };
    // Colour strides are 0 because a single row never steps to another.
    const Op ops[] = {
        {"plane", 1,
         [&](std::uint8_t* d, std::uint32_t o, std::uint32_t w) {
             BlendPlane(d, 0, src.data() + o, 0, w, 1, 99);
         }},
        {"plane alpha", 1,
         [&](std::uint8_t* d, std::uint32_t o, std::uint32_t w) {
             BlendPlaneAlpha(d, 0, src.data() + o, 0, alpha.data() + o, 0, w, 1, 180);
         }},
        {"plane alpha NV", 2,
         [&](std::uint8_t* d, std::uint32_t o, std::uint32_t w) {
             BlendPlaneAlphaNV(d, 0, src.data() + 2 * o, 0, alpha.data() + o, 0, w, 1, 180);
         }},
        {"accurate", 1,
         [&](std::uint8_t* d, std::uint32_t o, std::uint32_t w) {
             // Reads its first input from the untouched plane rather than from the destination,
             // unlike the in-place kernels around it.
             BlendPlaneAlphaAccurate(d, 0, before.data() + o, 0, src.data() + o, 0, weights.data() + o, 0, w,
                                     1);
         }},
        {"RGBA", 4,
         [&](std::uint8_t* d, std::uint32_t o, std::uint32_t w) {
             BlendRGBA32(d, 0, src.data() + 4 * o, 0, w, 1, 200);
         }},
        {"ARGB", 4,
         [&](std::uint8_t* d, std::uint32_t o, std::uint32_t w) {
             BlendARGB32(d, 0, src.data() + 4 * o, 0, w, 1, 200);
         }},
        {"RGB0", 4,
         [&](std::uint8_t* d, std::uint32_t o, std::uint32_t w) {
             // The alpha stride is 1, not 0: a stride of 0 would mean that there is no alpha
             // plane, and the alphas would be ignored.
             BlendRGB032(d, 0, src.data() + 4 * o, 0, alpha.data() + o, 1, w, 1, 200);
         }},
        {"0RGB", 4,
         [&](std::uint8_t* d, std::uint32_t o, std::uint32_t w) {
             Blend0RGB32(d, 0, src.data() + 4 * o, 0, alpha.data() + o, 1, w, 1, 200);
         }},
        {"RGB0_A", 4,
         [&](std::uint8_t* d, std::uint32_t o, std::uint32_t w) {
             BlendRGB0_A_32(d, 0, src.data() + 4 * o, 0, w, 1, 200);
         }},
        {"0RGB_A", 4,
         [&](std::uint8_t* d, std::uint32_t o, std::uint32_t w) {
             Blend0RGB_A_32(d, 0, src.data() + 4 * o, 0, w, 1, 200);
         }},
    };
    for (const Op& op : ops) {
        Bytes whole = before;
        op.run(whole.data(), 0, longWidth);
        // 3 samples are fewer than a 16-byte register holds in any of these formats, and 17 is one
        // more than a multiple of 2, 4, 8 and 16.
        for (const std::uint32_t width : {3u, 17u}) {
            Bytes part = before;
            op.run(part.data() + op.bytesPerSample * offset, offset, width);
            // Offsets count samples, so they are scaled to bytes: for RGBA, 17 samples from 5
            // cover bytes 20 to 87.
            const auto begin = op.bytesPerSample * offset;
            const auto end = op.bytesPerSample * (offset + width);
            EXPECT_EQ(Bytes(part.begin() + begin, part.begin() + end),
                      Bytes(whole.begin() + begin, whole.begin() + end))
                << op.name << ", width " << width;
            EXPECT_EQ(Bytes(part.begin() + end, part.end()), Bytes(before.begin() + end, before.end()))
                << op.name << " wrote past the row, width " << width;
            EXPECT_EQ(Bytes(part.begin(), part.begin() + begin),
                      Bytes(before.begin(), before.begin() + begin))
                << op.name << " wrote before the row, width " << width;
        }
    }
}

TEST(AlphaBlendKernelsTest, AlphaRepackingMovesTheAlphaByte)
{
    const Bytes argb{1, 2, 3, 4, 5, 6, 7, 8};
    Bytes plane(2);
    // Takes byte 0 of each four-byte pixel, while the RGBA form below takes byte 3 of the same
    // data.
    ExtractAlpha_ARGB(plane.data(), 2, argb.data(), 8, 2, 1);
    EXPECT_EQ(plane, (Bytes{1, 5}));
    ExtractAlpha_RGBA(plane.data(), 2, argb.data(), 8, 2, 1);
    EXPECT_EQ(plane, (Bytes{4, 8}));

    const Bytes alpha{100, 200};
    // Starts from known pixels, because the other three bytes must come through unchanged.
    Bytes pixels = argb;
    InsertAlpha_ARGB(pixels.data(), 8, alpha.data(), 2, 2, 1);
    EXPECT_EQ(pixels, (Bytes{100, 2, 3, 4, 200, 6, 7, 8}));
    // Restored, or the alphas inserted at byte 0 would still be there.
    pixels = argb;
    InsertAlpha_RGBA(pixels.data(), 8, alpha.data(), 2, 2, 1);
    EXPECT_EQ(pixels, (Bytes{1, 2, 3, 100, 5, 6, 7, 200}));

    // Each alpha is written three times, giving a grey RGB pixel.
    Bytes rgb(6);
    RepackAlpha_RGB(rgb.data(), 6, alpha.data(), 2, 2, 1);
    EXPECT_EQ(rgb, (Bytes{100, 100, 100, 200, 200, 200}));
}

}  // namespace
