/*
 * Checks the effects that blend one frame into another, insert and extract alpha, and fit a mask
 * to the chroma size of a format. The blend tests paint both frames by formula, run the effect,
 * and compare the result byte by byte with arithmetic done here. As the blend overwrites its first
 * frame, they keep a clone or compute the old bytes again. The second frame's alpha comes from its
 * own alpha byte or plane, or from a grey mask attached as extra plane 0. The later tests send
 * grey frames through the inserter, the extractor and the chroma averaging.
 */
#include "GeometryTestFrames.h"

#include <MediaCore/Effects/IBlend.h>
#include <MediaCore/Settings/SettingsEffectAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

using namespace GeometryTesting;

namespace {

using Mode = SettingsEffectImageBlender::BlendAlphaMode;

constexpr int SIZE = 4;

// The bytes depend on the arguments alone, so two calls with one seed give equal frames. Tests
// that need two frames use different seeds, or a mix-up of first and second would go unnoticed.
SP<IDataVideo> Painted(int format, int seed)
{
    SP<IDataVideo> frame = GetRuntime().Frame(format, SIZE, SIZE);
    Paint(*frame, [seed](int x, int y, int c) { return (seed + 37 * x + 71 * y + 23 * c) % 256; });
    return frame;
}

// A grey pixel has a single byte, so the byte index from Paint is dropped and value sees only the
// position. The functions passed in this file stay within 0 to 255 themselves; nothing is reduced
// here.
SP<IDataVideo> Grey(std::uint32_t width, std::uint32_t height, const std::function<int(int, int)>& value)
{
    SP<IDataVideo> frame = GetRuntime().Frame(PIX_FMT_GRAY8, width, height);
    Paint(*frame, [&](int x, int y, int) { return value(x, y); });
    return frame;
}

// Clamping comes before rounding, so the result is a valid byte value even when the floating-point
// composite strays slightly past an end.
int Round(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// What the blender makes of one byte: the first moved toward the second by w = opacity * alpha / 255²,
// or, over a first alpha a1, the composite (c2 w + c1 a1 (1 - w)) / alpha out.
struct Reference
{
    // The weight runs from 0 (first unchanged) to 65025 (second exactly). With first 100, second
    // 200, opacity 255 and alpha 102 the weight is 26010, or 0.4, and the result is (100 * 39015 +
    // 200 * 26010) / 65025 = 140. The products are whole numbers that a double holds exactly, and
    // as 65025 is odd no quotient ends in exactly one half, so the way ties are rounded cannot
    // matter.
    static int Lerp(int first, int second, int weight)
    {
        return Round((first * (65025.0 - weight) + second * static_cast<double>(weight)) / 65025.0);
    }
};

}  // namespace

TEST(BlendAlphaBlenderTest, OffersTheBlendInterface)
{
    // Settings written through IBlend must show up both in its own getter and in the settings the
    // effect reports, so the two interfaces have to share one state. Settings of another effect's
    // class are refused with std::bad_cast.
    const SP<ITwoInputEffectVideo> effect = GetRuntime().Two(SettingsEffectImageBlender(1, 2, 30));
    IBlend* blend = dynamic_cast<IBlend*>(effect.get());
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->GetBlendSettings(), SettingsEffectImageBlender(1, 2, 30));
    blend->SetBlendSettings(
        SettingsEffectImageBlender(-3, 0, 200, SettingsEffectImageBlender::BLEND_ALPHA_KEEP));
    EXPECT_EQ(blend->GetBlendSettings(),
              SettingsEffectImageBlender(-3, 0, 200, SettingsEffectImageBlender::BLEND_ALPHA_KEEP));
    EXPECT_TRUE(effect->GetSettingsBase().IsEqualTo(blend->GetBlendSettings()));
    EXPECT_THROW(effect->SetSettings(SettingsEffectAlphaInserter()), std::bad_cast);
}

// Whole rows of three-byte pixels under a mask, the vector paths' work: every pair of bytes meets many
// weights, clear and opaque runs among them, each byte checked against the reference rule.
TEST(BlendAlphaBlenderRowsTest, MaskedRowsOfEveryByteAndWeight)
{
    constexpr int WIDTH = 256;
    constexpr int HEIGHT = 64;
    // With an odd factor on x, the 256 pixels of a row run through every byte value once. The
    // factors 1 and 3 make the two frames drift apart along the row, which varies the byte pairs.
    const auto painted = [](int seed) {
        SP<IDataVideo> frame = GetRuntime().Frame(PIX_FMT_BGR24, WIDTH, HEIGHT);
        Paint(*frame, [seed](int x, int y, int c) { return (seed * x + 29 * y * (c + 1) + 85 * c) % 256; });
        return frame;
    };
    // Every third row in runs of sixteen clear and sixteen opaque pixels, as masks mostly are.
    const SP<IDataVideo> mask = Grey(WIDTH, HEIGHT, [](int x, int y) {
        // Row 0 starts with sixteen clear pixels and row 3 with sixteen opaque ones, because y
        // shifts the phase. In the other rows the odd factor 7 brings each of the 256 mask values
        // once.
        return y % 3 == 0 ? (x / 16 + y) % 2 * 255 : (x * 7 + y * 13) % 256;
    });
    // Full opacity is left out, so even an opaque mask pixel gives a partial weight: 254 * 255 =
    // 64770, not 65025.
    for (const int opacity : {1, 127, 200, 254}) {
        SCOPED_TRACE(opacity);
        SP<IDataVideo> first = painted(1);
        const SP<IDataVideo> second = painted(3);
        second->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));
        GetRuntime()
            .Two(SettingsEffectImageBlender(0, 0, opacity, SettingsEffectImageBlender::BLEND_ALPHA_OVER))
            ->Process(first, second);
        // Process has overwritten first by now; painting with the same seed again restores the
        // bytes it started from.
        const SP<IDataVideo> original = painted(1);
        for (int y = 0; y < HEIGHT; ++y) {
            for (int i = 0; i < WIDTH * 3; ++i) {
                // The three bytes of a pixel share one mask value: bytes 6, 7 and 8 all take that
                // of pixel 2.
                const int weight = opacity * ByteAt(*mask, 0, i / 3, y);
                ASSERT_EQ(ByteAt(*first, 0, i, y),
                          Reference::Lerp(ByteAt(*original, 0, i, y), ByteAt(*second, 0, i, y), weight))
                    << "byte " << i << " of row " << y;
            }
        }
    }
}

struct BlendCase
{
    const char* name;
    int format;
    int opacity;
    // The column and row of the first frame where the second frame's top left pixel lands.
    // Negative values push the second frame's left columns or top rows out of view.
    int x;
    int y;
    Mode mode;
    bool extraAlpha;  // the second frame carries a mask as extra alpha plane 0
};

class BlendAlphaBlenderTest : public ::testing::TestWithParam<BlendCase>
{
};

// 4 x 4 frames, every byte checked against the reference rule.
TEST_P(BlendAlphaBlenderTest, BlendsEveryByteExactly)
{
    const BlendCase& c = GetParam();
    SP<IDataVideo> first = Painted(c.format, 11);
    // The expected values need the bytes from before the blend, which Process overwrites in first.
    const SP<IDataVideo> original = first->Clone(IDataVideo::CopyData);
    const SP<IDataVideo> second = Painted(c.format, 140);
    const SP<IDataVideo> mask = Grey(SIZE, SIZE, [](int x, int y) { return 60 * x + 5 * y; });
    if (c.extraAlpha)
        second->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));

    const IDataVideo* before = first.get();
    GetRuntime().Two(SettingsEffectImageBlender(c.x, c.y, c.opacity, c.mode))->Process(first, second);
    ASSERT_EQ(first.get(), before) << "the blender works in place";

    const PixFmtDescription& description = Describe(c.format);
    const int bytes = description.bytesPerPixel[0];
    // The position of alpha inside a packed pixel, or -1 for a format without it. A new case in
    // another format with alpha needs its position added here, or its alpha byte would be checked
    // as a colour.
    const int alphaByte = c.format == PIX_FMT_BGRA ? 3 : (c.format == PIX_FMT_ARGB ? 0 : -1);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // From a position in the first frame back to the second: with offsets -2 and -1, pixel
            // (0, 0) meets the second frame's pixel (2, 1). Where the result falls outside the
            // second frame, the first must stay as it was.
            const int sx = x - c.x;
            const int sy = y - c.y;
            const bool covered = sx >= 0 && sy >= 0 && sx < SIZE && sy < SIZE;
            for (int byte = 0; byte < bytes; ++byte) {
                const int c1 = ByteAt(*original, 0, x * bytes + byte, y);
                int expected = c1;
                if (covered) {
                    const int c2 = ByteAt(*second, 0, sx * bytes + byte, sy);
                    // Without alpha of any kind the second frame counts as opaque, and opacity
                    // alone sets the weight. The frame's own alpha byte goes before an attached
                    // mask.
                    int alpha2 = 255;
                    if (alphaByte >= 0)
                        alpha2 = ByteAt(*second, 0, sx * bytes + alphaByte, sy);
                    else if (c.extraAlpha)
                        alpha2 = ByteAt(*mask, 0, sx, sy);
                    const int weight = c.opacity * alpha2;
                    const bool over =
                        alphaByte >= 0 && c.mode == SettingsEffectImageBlender::BLEND_ALPHA_OVER;
                    if (!over) {
                        // Alpha is kept, or there is none: colours move by the weight and an alpha
                        // byte of the first frame stays.
                        expected = byte == alphaByte ? c1 : Reference::Lerp(c1, c2, weight);
                    } else if (weight > 0) {
                        // Take c2 = 200, c1 = 100, w = 0.4 and a first alpha of 51, or 0.2. Then
                        // below is 0.2 * 0.6 = 0.12 and alpha 0.52, so the colour is (80 + 12) /
                        // 0.52, rounded to 177, and the alpha byte 133. A weight of zero never
                        // gets here: over a clear first pixel it would divide by zero, and the
                        // first frame's bytes are expected unchanged.
                        const double w = weight / 65025.0;
                        const double below =
                            ByteAt(*original, 0, x * bytes + alphaByte, y) / 255.0 * (1.0 - w);
                        const double alpha = w + below;
                        expected =
                            byte == alphaByte ? Round(alpha * 255.0) : Round((c2 * w + c1 * below) / alpha);
                    }
                }
                ASSERT_EQ(ByteAt(*first, 0, x * bytes + byte, y), expected)
                    << "pixel " << x << ", " << y << " byte " << byte;
            }
        }
    }
}

// The offsets cover each way of overlapping: GreyOffset leaves columns 1 to 3 of rows 2 and 3
// covered, NegativeOffset columns 0 and 1 of rows 0 to 2, and Outside nothing at all, since a
// shift of 4 is the full width. Transparent overlaps fully but has weight zero, so it too must
// leave the first frame alone.
INSTANTIATE_TEST_SUITE_P(Cases, BlendAlphaBlenderTest,
                         ::testing::Values(BlendCase{"GreyHalf", PIX_FMT_GRAY8, 128, 0, 0,
                                                     SettingsEffectImageBlender::BLEND_ALPHA_OVER, false},
                                           BlendCase{"GreyOffset", PIX_FMT_GRAY8, 255, 1, 2,
                                                     SettingsEffectImageBlender::BLEND_ALPHA_OVER, false},
                                           BlendCase{"NegativeOffset", PIX_FMT_BGR24, 200, -2, -1,
                                                     SettingsEffectImageBlender::BLEND_ALPHA_OVER, false},
                                           BlendCase{"ExtraAlphaMask", PIX_FMT_BGR24, 255, 0, 1,
                                                     SettingsEffectImageBlender::BLEND_ALPHA_OVER, true},
                                           BlendCase{"OwnAlphaKept", PIX_FMT_BGRA, 177, 1, 0,
                                                     SettingsEffectImageBlender::BLEND_ALPHA_KEEP, false},
                                           BlendCase{"OwnAlphaOver", PIX_FMT_BGRA, 255, 0, 0,
                                                     SettingsEffectImageBlender::BLEND_ALPHA_OVER, false},
                                           BlendCase{"AlphaFirstOver", PIX_FMT_ARGB, 90, -1, 1,
                                                     SettingsEffectImageBlender::BLEND_ALPHA_OVER, false},
                                           BlendCase{"Outside", PIX_FMT_RGB24, 255, 4, 0,
                                                     SettingsEffectImageBlender::BLEND_ALPHA_OVER, false},
                                           BlendCase{"Transparent", PIX_FMT_RGB24, 0, 0, 0,
                                                     SettingsEffectImageBlender::BLEND_ALPHA_OVER, false}),
                         [](const ::testing::TestParamInfo<BlendCase>& info) {
                             // GoogleTest builds the test name from this, so each name must be
                             // unique and made of letters and digits.
                             return std::string(info.param.name);
                         });

// The blend weight of a planar YUV frame without alpha comes from its extra planes: the mask for luma,
// the chroma-sized plane from the extra-alpha extractor for chroma.
TEST(BlendAlphaBlenderPlanarTest, ChromaUsesTheExtractedPlane)
{
    SP<IDataVideo> first = GetRuntime().Frame(PIX_FMT_YUV420P, 8, 8);
    // Equal values in all three planes of the first frame make it plain which plane of the second
    // frame each result came from.
    FillPlanes(*first, {100, 100, 100});
    SP<IDataVideo> second = GetRuntime().Frame(PIX_FMT_YUV420P, 8, 8);
    FillPlanes(*second, {200, 50, 150});
    // Left half opaque, right half transparent.
    const SP<IDataVideo> mask = Grey(8, 8, [](int x, int) { return x < 4 ? 255 : 0; });
    SP<IDataVideo> chroma = mask;
    // chroma starts as a second handle on the mask; Process puts a new, smaller frame into it,
    // while mask still holds the full-size one for luma.
    GetRuntime().One(SettingsEffectExtraAlphaExtractor(PIX_FMT_YUV420P))->Process(chroma);
    ASSERT_EQ(chroma->GetFrameInfo()->width, 4u);
    second->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));
    second->SetExtraPlane(1, static_cast<const IDataVideo&>(*chroma).GetPlane(0));

    GetRuntime().Two(SettingsEffectImageBlender(0, 0, 255))->Process(first, second);
    // Weights are all or nothing here, so each plane switches from the second frame's value to the
    // first's at its middle: after four of eight luma samples, and after two of four chroma
    // samples.
    EXPECT_EQ(Rows(*first, 0)[3], (std::vector<int>{200, 200, 200, 200, 100, 100, 100, 100}));
    EXPECT_EQ(Rows(*first, 1)[1], (std::vector<int>{50, 50, 100, 100}));
    EXPECT_EQ(Rows(*first, 2)[2], (std::vector<int>{150, 150, 100, 100}));
}

TEST(BlendAlphaBlenderPlanarTest, PlanarAlphaIsCompositedOver)
{
    SP<IDataVideo> first = GetRuntime().Frame(PIX_FMT_YUVA444P, 2, 2);
    FillPlanes(*first, {100, 100, 100, 0});
    SP<IDataVideo> second = GetRuntime().Frame(PIX_FMT_YUVA444P, 2, 2);
    // Alpha 102 at full opacity gives w = 0.4. The first frame's alpha is 0 and adds nothing, so
    // the colour is 200 * 0.4 / 0.4 = 200 and the alpha 0.4 * 255 = 102.
    FillPlanes(*second, {200, 50, 150, 102});
    GetRuntime().Two(SettingsEffectImageBlender(0, 0, 255))->Process(first, second);
    // Over a transparent frame the colour is the second frame's and the alpha its alpha.
    EXPECT_EQ(Rows(*first, 0)[0], (std::vector<int>{200, 200}));
    EXPECT_EQ(Rows(*first, 1)[0], (std::vector<int>{50, 50}));
    EXPECT_EQ(Rows(*first, 3)[1], (std::vector<int>{102, 102}));
}

// A photo-sized blend is split between threads; every row must still get its own weights.
TEST(BlendAlphaBlenderTest, LargeFramesBlendEveryRow)
{
    constexpr std::uint32_t WIDTH = 700;
    constexpr std::uint32_t HEIGHT = 500;
    SP<IDataVideo> first = GetRuntime().Frame(PIX_FMT_BGR24, WIDTH, HEIGHT);
    Paint(*first, [](int x, int y, int c) { return (x + 3 * y + 50 * c) % 256; });
    const SP<IDataVideo> original = first->Clone(IDataVideo::CopyData);
    SP<IDataVideo> second = GetRuntime().Frame(PIX_FMT_BGR24, WIDTH, HEIGHT);
    Paint(*second, [](int x, int y, int c) { return (5 * x + y + 90 * c) % 256; });
    // The product is zero along the whole first row and column, and its step grows with the row,
    // so a row blended with another row's weights gives different bytes.
    const SP<IDataVideo> mask = Grey(WIDTH, HEIGHT, [](int x, int y) { return (x * y) % 256; });
    second->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));

    GetRuntime().Two(SettingsEffectImageBlender(-7, 9, 201))->Process(first, second);
    for (std::uint32_t y = 0; y < HEIGHT; ++y) {
        for (std::uint32_t x = 0; x < WIDTH; ++x) {
            // The offset is -7, 9. Subtracting it can never make sx negative or push sy past the
            // last row, which is why covered tests just one bound of each. Column 692 is the last
            // one covered, as 692 + 7 = 699.
            const int sx = static_cast<int>(x) + 7;
            const int sy = static_cast<int>(y) - 9;
            const bool covered = sx < static_cast<int>(WIDTH) && sy >= 0;
            for (std::uint32_t c = 0; c < 3; ++c) {
                const int c1 = ByteAt(*original, 0, x * 3 + c, y);
                // The mask belongs to the second frame and moves with it, so it is read at sx, sy
                // and not at x, y.
                const int expected = covered ? Reference::Lerp(c1, ByteAt(*second, 0, sx * 3 + c, sy),
                                                               201 * ByteAt(*mask, 0, sx, sy))
                                             : c1;
                ASSERT_EQ(ByteAt(*first, 0, x * 3 + c, y), expected) << x << ", " << y;
            }
        }
    }
}

// Every byte the blend can meet (first, second, alpha) at a few opacities, against the integer rule
// a moved toward b by w = opacity * alpha: (a (255² - w) + b w + 255² / 2) / 255², rounded down.
class BlendAlphaBlenderSweepTest : public ::testing::TestWithParam<int>
{
};

TEST_P(BlendAlphaBlenderSweepTest, EveryByteAndAlphaBlendsByTheIntegerRule)
{
    // Each of the 4096 * 4096 positions stands for one combination of three bytes, so one blend
    // covers them all.
    constexpr std::uint32_t SIDE = 4096;  // 2^24 pixels: first byte, second byte and alpha from the index
    const int opacity = GetParam();
    const auto index = [](std::uint32_t x, std::uint32_t y) { return y * SIDE + x; };
    SP<IDataVideo> first = GetRuntime().Frame(PIX_FMT_GRAY8, SIDE, SIDE);
    SP<IDataVideo> second = GetRuntime().Frame(PIX_FMT_GRAY8, SIDE, SIDE);
    SP<IDataVideo> mask = GetRuntime().Frame(PIX_FMT_GRAY8, SIDE, SIDE);
    for (std::uint32_t y = 0; y < SIDE; ++y) {
        std::uint8_t* a = BytePtr(*first, 0, 0, y);
        std::uint8_t* b = BytePtr(*second, 0, 0, y);
        std::uint8_t* m = BytePtr(*mask, 0, 0, y);
        for (std::uint32_t x = 0; x < SIDE; ++x) {
            // The casts cut the index into its bytes, lowest first. Column 2148 of row 1644 has
            // index 0x66C864, which gives first 100, second 200 and alpha 102.
            a[x] = static_cast<std::uint8_t>(index(x, y));
            b[x] = static_cast<std::uint8_t>(index(x, y) >> 8);
            m[x] = static_cast<std::uint8_t>(index(x, y) >> 16);
        }
    }
    second->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));

    GetRuntime().Two(SettingsEffectImageBlender(0, 0, opacity))->Process(first, second);
    for (std::uint32_t y = 0; y < SIDE; ++y) {
        const std::uint8_t* blended = BytePtr(*first, 0, 0, y);
        for (std::uint32_t x = 0; x < SIDE; ++x) {
            const unsigned i = index(x, y);
            const unsigned a = i & 255u;
            const unsigned b = (i >> 8) & 255u;
            // The index stays below 2^24, so the shift alone leaves a value of at most 255.
            const unsigned w = static_cast<unsigned>(opacity) * (i >> 16);
            // Half of 65025, rounded down, is added before the division to round to the nearest
            // byte. For 100, 200 and a weight of 26010 that is 9136012 / 65025, or 140. The
            // largest numerator is about 16.6 million, so 32 bits are enough.
            const unsigned expected = (a * (65025u - w) + b * w + 32512u) / 65025u;
            ASSERT_EQ(blended[x], expected) << "first " << a << " second " << b << " weight " << w;
        }
    }
}

// At opacity 1 the largest weight is 255 of 65025, so a byte moves by one at most and rounding
// decides the result; 255 is the other end, where an opaque mask replaces the byte.
INSTANTIATE_TEST_SUITE_P(Opacities, BlendAlphaBlenderSweepTest, ::testing::Values(255, 201, 128, 1));

// Every byte pair and alpha of packed pixels at full opacity (the masks' integer path) against the integer
// rule: byte 0 of a pixel moves from one byte toward the other, byte 1 the other way, byte 2 between their
// sum and difference, all by the second frame's alpha; the first frame's alpha byte stays.
TEST(BlendAlphaBlenderTest, EveryPackedByteAndAlphaAtFullOpacity)
{
    constexpr std::uint32_t SIDE = 4096;
    SP<IDataVideo> first = GetRuntime().Frame(PIX_FMT_BGRA, SIDE, SIDE);
    SP<IDataVideo> second = GetRuntime().Frame(PIX_FMT_BGRA, SIDE, SIDE);
    // Filling and checking both use this function, so the bytes from before the blend can be
    // computed again and no clone of a 64 MiB frame is needed.
    const auto bytesOf = [](std::uint32_t i, std::uint8_t* pixelA, std::uint8_t* pixelB) {
        const auto a = static_cast<std::uint8_t>(i);
        const auto b = static_cast<std::uint8_t>(i >> 8);
        pixelA[0] = a;
        pixelB[0] = b;
        pixelA[1] = b;
        pixelB[1] = a;
        // Sum and difference wrap around at 256: for a = 200 and b = 100 they are 44 and 100.
        pixelA[2] = static_cast<std::uint8_t>(a + b);
        pixelB[2] = static_cast<std::uint8_t>(a - b);
        // The first frame's alpha takes other bits than the second's, so a blend that wrote the
        // second alpha over it would be noticed.
        pixelA[3] = static_cast<std::uint8_t>(i >> 4);
        pixelB[3] = static_cast<std::uint8_t>(i >> 16);
    };
    for (std::uint32_t y = 0; y < SIDE; ++y) {
        std::uint8_t* a = BytePtr(*first, 0, 0, y);
        std::uint8_t* b = BytePtr(*second, 0, 0, y);
        for (std::uint32_t x = 0; x < SIDE; ++x)
            bytesOf(y * SIDE + x, a + 4 * x, b + 4 * x);
    }

    GetRuntime()
        .Two(SettingsEffectImageBlender(0, 0, 255, SettingsEffectImageBlender::BLEND_ALPHA_KEEP))
        ->Process(first, second);
    for (std::uint32_t y = 0; y < SIDE; ++y) {
        const std::uint8_t* blended = BytePtr(*first, 0, 0, y);
        for (std::uint32_t x = 0; x < SIDE; ++x) {
            std::uint8_t a[4];
            std::uint8_t b[4];
            bytesOf(y * SIDE + x, a, b);
            const int weight = 255 * b[3];
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(blended[4 * x + c], Reference::Lerp(a[c], b[c], weight))
                    << "first " << int{a[c]} << " second " << int{b[c]} << " weight " << weight;
            ASSERT_EQ(blended[4 * x + 3], a[3]);
        }
    }
}

// Rows of photo widths, odd widths and offsets: every pixel, to the last of each row, gets its weight.
struct WideBlendCase
{
    const char* name;
    int format;
    std::uint32_t width;
    int opacity;
    int x;
    int y;
    // Read by the check only for formats without an alpha byte; a pixel's own alpha goes first.
    bool extraAlpha;
};

class BlendAlphaBlenderWideTest : public ::testing::TestWithParam<WideBlendCase>
{
};

TEST_P(BlendAlphaBlenderWideTest, BlendsEveryPixelOfLongRows)
{
    const WideBlendCase& c = GetParam();
    constexpr std::uint32_t HEIGHT = 7;
    // Each case has its own width while seven rows are enough, since the risk lies along the row:
    // at its start, at the seams between blocks of pixels and in the rest at its end.
    SP<IDataVideo> first = GetRuntime().Frame(c.format, c.width, HEIGHT);
    Paint(*first, [](int x, int y, int b) { return (3 * x + 17 * y + 61 * b) % 256; });
    const SP<IDataVideo> original = first->Clone(IDataVideo::CopyData);
    SP<IDataVideo> second = GetRuntime().Frame(c.format, c.width, HEIGHT);
    Paint(*second, [](int x, int y, int b) { return (7 * x + 5 * y + 101 * b + 9) % 256; });
    const SP<IDataVideo> mask = Grey(c.width, HEIGHT, [](int x, int y) { return (x * 13 + y) % 256; });
    if (c.extraAlpha)
        second->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));

    GetRuntime()
        .Two(SettingsEffectImageBlender(c.x, c.y, c.opacity, SettingsEffectImageBlender::BLEND_ALPHA_KEEP))
        ->Process(first, second);
    const int bytes = Describe(c.format).bytesPerPixel[0];
    // With -1 no byte index matches, so every byte is checked as a colour. BGRA is the only format
    // with alpha among the cases; another one would need its position here.
    const int alphaByte = c.format == PIX_FMT_BGRA ? 3 : -1;
    const int width = static_cast<int>(c.width);
    for (int y = 0; y < static_cast<int>(HEIGHT); ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = x - c.x;
            const int sy = y - c.y;
            const bool covered = sx >= 0 && sy >= 0 && sx < width && sy < static_cast<int>(HEIGHT);
            // Alpha is read only for covered pixels, because elsewhere sx or sy lies outside the
            // second frame. The default then goes unused, as those pixels expect their old bytes.
            int alpha = 255;
            if (covered && alphaByte >= 0)
                alpha = ByteAt(*second, 0, sx * bytes + alphaByte, sy);
            else if (covered && c.extraAlpha)
                alpha = ByteAt(*mask, 0, sx, sy);
            for (int b = 0; b < bytes; ++b) {
                const int c1 = ByteAt(*original, 0, x * bytes + b, y);
                const int expected =
                    covered && b != alphaByte
                        ? Reference::Lerp(c1, ByteAt(*second, 0, sx * bytes + b, sy), c.opacity * alpha)
                        : c1;
                ASSERT_EQ(ByteAt(*first, 0, x * bytes + b, y), expected)
                    << "pixel " << x << ", " << y << " byte " << b;
            }
        }
    }
}

// With a shift of 3, -2 the second case covers columns 3 to 1030 of rows 0 to 4, and the shift of
// -9 in GreyMaskOffset ends the overlap at column 4089. The three-pixel case has no room for a
// longer run of pixels, so the rest of a row is all there is.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlendAlphaBlenderWideTest,
    ::testing::Values(WideBlendCase{"BgraOwnAlpha", PIX_FMT_BGRA, 1500, 255, 0, 0, false},
                      WideBlendCase{"BgraOddWidthOffset", PIX_FMT_BGRA, 1031, 140, 3, -2, false},
                      WideBlendCase{"BgrOpacity", PIX_FMT_BGR24, 1367, 77, -5, 1, false},
                      WideBlendCase{"BgrMask", PIX_FMT_BGR24, 2049, 255, 0, 0, true},
                      WideBlendCase{"GreyMaskOffset", PIX_FMT_GRAY8, 4099, 201, -9, 0, true},
                      WideBlendCase{"NarrowerThanABlock", PIX_FMT_BGRA, 3, 255, 0, 0, false}),
    [](const ::testing::TestParamInfo<WideBlendCase>& info) { return std::string(info.param.name); });

// Packed pixels under runs of clear and of opaque alpha (the inside and the outside of a mask) beside
// runs of partial alpha, at full and partial opacity, with the alpha byte last and first: clear runs keep
// the first frame, opaque runs at full opacity take the second's colours, and the alpha byte of the first
// frame stays in both.
TEST(BlendAlphaBlenderTest, RunsOfClearAndOpaqueAlphaKeepOrTakeTheColours)
{
    constexpr std::uint32_t WIDTH = 613;
    constexpr std::uint32_t HEIGHT = 5;
    // The pattern repeats every 48 pixels: 17 clear, 17 opaque, 14 partial. Adding y moves it one
    // pixel to the left in each row, so the runs start at a different column each time.
    const auto alphaAt = [](int x, int y) {
        const int run = (x + y) % 48;
        return run < 17 ? 0 : run < 34 ? 255 : (x * 13 + y) % 256;
    };
    struct Layout
    {
        int format;
        std::uint32_t alphaByte;
    };
    for (const Layout layout : {Layout{PIX_FMT_BGRA, 3}, Layout{PIX_FMT_ARGB, 0}}) {
        // Only at 255 do opaque runs take the second frame's colours outright. At 140 their weight
        // is 35700 of 65025, so they must still be mixed.
        for (const int opacity : {255, 140}) {
            SP<IDataVideo> first = GetRuntime().Frame(layout.format, WIDTH, HEIGHT);
            Paint(*first, [](int x, int y, int b) { return (3 * x + 17 * y + 61 * b) % 256; });
            const SP<IDataVideo> original = first->Clone(IDataVideo::CopyData);
            SP<IDataVideo> second = GetRuntime().Frame(layout.format, WIDTH, HEIGHT);
            Paint(*second, [&](int x, int y, int b) {
                return b == static_cast<int>(layout.alphaByte) ? alphaAt(x, y)
                                                               : (7 * x + 5 * y + 101 * b) % 256;
            });

            GetRuntime()
                .Two(SettingsEffectImageBlender(0, 0, opacity, SettingsEffectImageBlender::BLEND_ALPHA_KEEP))
                ->Process(first, second);
            for (std::uint32_t y = 0; y < HEIGHT; ++y) {
                for (std::uint32_t x = 0; x < WIDTH; ++x) {
                    // Taken from the formula that painted the second frame's alpha, so clear runs
                    // give weight 0 and expect the first frame's bytes exactly.
                    const int weight = opacity * alphaAt(static_cast<int>(x), static_cast<int>(y));
                    for (std::uint32_t b = 0; b < 4; ++b) {
                        const int c1 = ByteAt(*original, 0, x * 4 + b, y);
                        const int expected =
                            b == layout.alphaByte
                                ? c1
                                : Reference::Lerp(c1, ByteAt(*second, 0, x * 4 + b, y), weight);
                        ASSERT_EQ(ByteAt(*first, 0, x * 4 + b, y), expected)
                            << "format " << layout.format << " opacity " << opacity << " pixel " << x << ", "
                            << y << " byte " << b;
                    }
                }
            }
        }
    }
}

// Composited over a first frame that is opaque in long runs (the slider previews' case) and translucent in
// a few pixels: every byte is the composite's, opaque runs and the translucent pixels alike.
TEST(BlendAlphaBlenderTest, OverMostlyOpaqueRowsGivesTheComposite)
{
    struct Case
    {
        int format;
        // Has to match the format, since both the painting and the check use it to tell alpha from
        // colour.
        int alphaByte;
        std::uint32_t width;
        int opacity;
        int x;
        int y;
    };
    for (const Case& c : {Case{PIX_FMT_BGRA, 3, 2500, 255, 0, 0}, Case{PIX_FMT_BGRA, 3, 1031, 140, 3, -2},
                          Case{PIX_FMT_ARGB, 0, 1500, 201, -5, 1}}) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " width " << c.width);
        constexpr int HEIGHT = 5;
        const int width = static_cast<int>(c.width);
        SP<IDataVideo> first = GetRuntime().Frame(c.format, c.width, HEIGHT);
        // Opaque but for every 700th pixel of rows 1 and 3.
        Paint(*first, [&](int x, int y, int b) {
            // The remainder by 255 is at most 254, so these pixels are never opaque by chance;
            // column 5 of row 1 gets alpha 36.
            if (b == c.alphaByte)
                return y % 2 == 1 && x % 700 == 5 ? (x * 7 + y) % 255 : 255;
            return (3 * x + 17 * y + 61 * b) % 256;
        });
        const SP<IDataVideo> original = first->Clone(IDataVideo::CopyData);
        SP<IDataVideo> second = GetRuntime().Frame(c.format, c.width, HEIGHT);
        Paint(*second, [](int x, int y, int b) { return (7 * x + 5 * y + 101 * b + 9) % 256; });

        GetRuntime()
            .Two(
                SettingsEffectImageBlender(c.x, c.y, c.opacity, SettingsEffectImageBlender::BLEND_ALPHA_OVER))
            ->Process(first, second);
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < width; ++x) {
                const int sx = x - c.x;
                const int sy = y - c.y;
                const bool covered = sx >= 0 && sy >= 0 && sx < width && sy < HEIGHT;
                // An uncovered pixel gets weight zero without reading the second frame outside its
                // bounds, and below it expects its old bytes.
                const int weight = covered ? c.opacity * ByteAt(*second, 0, sx * 4 + c.alphaByte, sy) : 0;
                const double w = weight / 65025.0;
                const double below = ByteAt(*original, 0, x * 4 + c.alphaByte, y) / 255.0 * (1.0 - w);
                // Over an opaque pixel, below is 1 - w and this sum is 1: the composite becomes
                // the plain mix and alpha stays 255. Over a translucent pixel the sum is smaller
                // and the colours must be divided by it, so treating a whole row as opaque would
                // fail there.
                const double alpha = w + below;
                for (int b = 0; b < 4; ++b) {
                    const int c1 = ByteAt(*original, 0, x * 4 + b, y);
                    int expected = c1;
                    if (weight > 0) {
                        expected = b == c.alphaByte
                                       ? Round(alpha * 255.0)
                                       : Round((ByteAt(*second, 0, sx * 4 + b, sy) * w + c1 * below) / alpha);
                    }
                    ASSERT_EQ(ByteAt(*first, 0, x * 4 + b, y), expected)
                        << "pixel " << x << ", " << y << " byte " << b;
                }
            }
        }
    }
}

TEST(BlendAlphaBlenderTest, FramesOfDifferentFormatsThrow)
{
    // BGR24 and RGB24 pixels have the same size, so blending them would run but swap red and blue;
    // the effect must compare the formats themselves.
    SP<IDataVideo> first = Painted(PIX_FMT_BGR24, 1);
    EXPECT_THROW(
        GetRuntime().Two(SettingsEffectImageBlender(0, 0, 255))->Process(first, Painted(PIX_FMT_RGB24, 2)),
        EffectException);
    // Both inputs are the same frame here, so the formats agree and the refusal is about the
    // palette: its bytes are indices, which cannot be mixed.
    SP<IDataVideo> palette = GetRuntime().Frame(PIX_FMT_PAL8, 2, 2);
    EXPECT_THROW(GetRuntime().Two(SettingsEffectImageBlender(0, 0, 255))->Process(palette, palette),
                 EffectException);
}

// ---------------------------------------------------------------------------------------------------
// Alpha planes

class BlendAlphaPlanesTest : public ::testing::TestWithParam<int>
{
};

// The grey frame goes in as alpha and comes back out unchanged; the colour stays.
TEST_P(BlendAlphaPlanesTest, InsertedAlphaIsExtractedAgain)
{
    const int format = GetParam();
    // Wide enough for whole runs of sixteen pixels and a rest.
    SP<IDataVideo> frame = GetRuntime().Frame(format, 37, 3);
    // Alpha starts at zero, so the values extracted later can only come from the inserted frame.
    FillPlanes(*frame, {90, 80, 70, 0});
    const SP<IDataVideo> colour = frame->Clone(IDataVideo::CopyData);
    const SP<IDataVideo> alpha = Grey(37, 3, [](int x, int y) { return (40 * x + 17 * y) % 256; });

    const IDataVideo* before = frame.get();
    GetRuntime().Two(SettingsEffectAlphaInserter())->Process(frame, alpha);
    ASSERT_EQ(frame.get(), before);

    // The extractor replaces the frame in the handle it is given. Working on a second handle keeps
    // the blended-in frame for the colour check below.
    SP<IDataVideo> extracted = frame;
    GetRuntime().One(SettingsEffectAlphaExtractor())->Process(extracted);
    ASSERT_TRUE(extracted);
    EXPECT_EQ(extracted->GetPixelFormat(), PIX_FMT_GRAY8);
    EXPECT_EQ(Rows(*extracted), Rows(*alpha));

    const PixFmtDescription& description = Describe(format);
    // This matters for the packed formats alone, where ARGB and ABGR are the ones left with alpha
    // in byte 0. The planar formats skip the test for it further down.
    const int alphaByte = format == PIX_FMT_BGRA || format == PIX_FMT_RGBA ? 3 : 0;
    // The fourth plane of the planar formats is the alpha just inserted, so it is left out of the
    // comparison of colours.
    for (int p = 0; p < std::min(description.planes, 3); ++p) {
        const std::vector<std::vector<int>> rows = Rows(*frame, p);
        const std::vector<std::vector<int>> was = Rows(*colour, p);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            for (std::size_t x = 0; x < rows[y].size(); ++x) {
                // A row of a packed format lists single bytes, four to a pixel, and the one
                // holding alpha is expected to differ.
                if (description.planes > 1 || static_cast<int>(x) % 4 != alphaByte) {
                    ASSERT_EQ(rows[y][x], was[y][x]) << "plane " << p;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, BlendAlphaPlanesTest,
                         ::testing::Values(PIX_FMT_BGRA, PIX_FMT_RGBA, PIX_FMT_ARGB, PIX_FMT_ABGR,
                                           PIX_FMT_YUVA420P, PIX_FMT_YUVA444P),
                         [](const ::testing::TestParamInfo<int>& info) { return FormatName(info.param); });

TEST(BlendAlphaInserterTest, FormatWithoutAlphaTakesTheGreyPlaneAsExtraAlpha)
{
    SP<IDataVideo> frame = Painted(PIX_FMT_BGR24, 3);
    const SP<IDataVideo> colour = frame->Clone(IDataVideo::CopyData);
    const SP<IDataVideo> alpha = Grey(SIZE, SIZE, [](int x, int y) { return x + y; });
    GetRuntime().Two(SettingsEffectAlphaInserter())->Process(frame, alpha);
    // Equal pointers show that the grey plane is attached and not copied, and the next check that
    // the colours are untouched.
    EXPECT_EQ(frame->GetExtraPlane(0).data, static_cast<const IDataVideo&>(*alpha).GetPlane(0).data);
    EXPECT_EQ(Rows(*frame), Rows(*colour));
}

TEST(BlendAlphaInserterTest, RefusesFramesThatDoNotFit)
{
    // One inserter serves all three refusals: an alpha frame of 3 x 4 for a 4 x 4 picture, an
    // alpha frame that is not grey, and a palette picture. A refused call must therefore not spoil
    // the next one.
    const SP<ITwoInputEffectVideo> inserter = GetRuntime().Two(SettingsEffectAlphaInserter());
    SP<IDataVideo> frame = Painted(PIX_FMT_BGRA, 3);
    EXPECT_THROW(inserter->Process(frame, Grey(3, 4, [](int, int) { return 0; })), EffectException);
    EXPECT_THROW(inserter->Process(frame, Painted(PIX_FMT_BGR24, 1)), EffectException);
    SP<IDataVideo> palette = GetRuntime().Frame(PIX_FMT_PAL8, SIZE, SIZE);
    EXPECT_THROW(inserter->Process(palette, Grey(SIZE, SIZE, [](int, int) { return 0; })), EffectException);
}

TEST(BlendAlphaExtractorTest, FrameWithoutAlphaGivesNoFrame)
{
    for (const int format : {PIX_FMT_BGR24, PIX_FMT_GRAY8, PIX_FMT_YUV420P, PIX_FMT_PAL8}) {
        SCOPED_TRACE(FormatName(format));
        SP<IDataVideo> frame = GetRuntime().Frame(format, 2, 2);
        GetRuntime().One(SettingsEffectAlphaExtractor())->Process(frame);
        // Missing alpha is reported by emptying the handle, not by an exception, so users of the
        // extractor have to test the frame before reading it.
        EXPECT_FALSE(frame);
    }
}

struct ExtraAlphaCase
{
    const char* name;
    int format;
    // The expected grey values, row by row; their number also fixes the size of the resulting
    // frame.
    std::vector<std::vector<int>> rows;
};

class BlendAlphaExtraTest : public ::testing::TestWithParam<ExtraAlphaCase>
{
};

// The mask is 5 x 3: 0 40 80 120 160 / 10 50 90 130 170 / 20 60 100 140 180.
TEST_P(BlendAlphaExtraTest, AveragesTheMaskOverChromaBlocks)
{
    SP<IDataVideo> mask = Grey(5, 3, [](int x, int y) { return 40 * x + 10 * y; });
    const IDataVideo* before = mask.get();
    GetRuntime().One(SettingsEffectExtraAlphaExtractor(GetParam().format))->Process(mask);
    // Even where the values stay as they are, as for the packed format, the result arrives as a
    // new frame.
    EXPECT_NE(mask.get(), before);
    EXPECT_EQ(mask->GetPixelFormat(), PIX_FMT_GRAY8);
    EXPECT_EQ(Rows(*mask), GetParam().rows);
}

// Odd sizes round up, so 4:2:0 turns 5 x 3 into 3 x 2, and blocks at the edge average only the
// pixels they have. The first block is (0 + 40 + 10 + 50) / 4 = 25, the last of the top row (160 +
// 170) / 2 = 165, and the bottom right corner is 180 alone. 4:2:2 averages pairs within a row: (0
// + 40) / 2 = 20.
INSTANTIATE_TEST_SUITE_P(
    Formats, BlendAlphaExtraTest,
    ::testing::Values(
        ExtraAlphaCase{"Packed",
                       PIX_FMT_BGR24,
                       {{0, 40, 80, 120, 160}, {10, 50, 90, 130, 170}, {20, 60, 100, 140, 180}}},
        ExtraAlphaCase{"Chroma444",
                       PIX_FMT_YUV444P,
                       {{0, 40, 80, 120, 160}, {10, 50, 90, 130, 170}, {20, 60, 100, 140, 180}}},
        ExtraAlphaCase{"Chroma422", PIX_FMT_YUV422P, {{20, 100, 160}, {30, 110, 170}, {40, 120, 180}}},
        ExtraAlphaCase{"Chroma420", PIX_FMT_YUV420P, {{25, 105, 165}, {40, 120, 180}}}),
    [](const ::testing::TestParamInfo<ExtraAlphaCase>& info) { return std::string(info.param.name); });

// A number that names no format must be refused, not treated like a packed format, which would
// give the mask's values back unchanged.
TEST(BlendAlphaExtraTest, UnknownFormatThrows)
{
    SP<IDataVideo> mask = Grey(2, 2, [](int, int) { return 0; });
    EXPECT_THROW(GetRuntime().One(SettingsEffectExtraAlphaExtractor(-1))->Process(mask), EffectException);
}
