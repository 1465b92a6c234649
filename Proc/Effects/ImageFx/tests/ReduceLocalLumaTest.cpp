/*
 * Tests an effect that takes a frame and a grey mask and, inside a rectangle, lowers bright luma
 * and pulls chroma towards its mean. Reduce builds a new effect, runs it once and returns the
 * resulting frame with the processed count. Most tests use synthetic frames whose results can be
 * worked out by hand, then compare single samples or the extent of the changed area. They cover
 * clipping, the arithmetic on luma and chroma, the role of the amount, and packed formats, where
 * pixels outside the rectangle or mask, and alpha, must survive.
 */
#include "ColourEffectsTestSupport.h"

#include <ImageFx/Effects/ReduceLocalLuma.h>

#include <PictureParams/SettingsEffectReduceLocalLuma.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

using Value = std::function<int(int, std::uint32_t, std::uint32_t)>;

// One value for all planes, so on YUV formats the chroma is flat too and already equals its own
// mean.
SP<IDataVideo> Uniform(int format, std::uint32_t width, std::uint32_t height, int value)
{
    return MakeFrame(format, width, height, [value](int, std::uint32_t, std::uint32_t) { return value; });
}

struct Outcome
{
    SP<IDataVideo> frame;
    std::uint64_t count;
};

// The frame handle is a copy. If Process points it at a new frame, the caller still holds the
// input and can compare the two.
Outcome Reduce(const SettingsEffectReduceLocalLuma& settings, SP<IDataVideo> frame,
               const SP<IDataVideo>& mask)
{
    SP<ITwoInputEffectVideo> effect = CreateReduceLocalLuma(Effects(), Frames());
    effect->SetSettings(settings);
    effect->Process(frame, mask);
    // The count tells a run that changed nothing, which counts 1, from one skipped because of its
    // settings, which counts 0.
    return {frame, ProcessedCount(*effect)};
}

// The first and last column (or row) of the luma samples that differ from value; empty when none does.
std::vector<std::uint32_t> ChangedSpan(const IDataVideo& frame, int value, bool rows)
{
    const ConstPlane luma = frame.GetPlane(0);
    std::vector<std::uint32_t> span;
    for (std::uint32_t y = 0; y < luma.rows; ++y) {
        // Bytes serve as columns here, which holds because a luma sample in the planar formats
        // used takes one byte.
        for (std::uint32_t x = 0; x < luma.widthBytes; ++x) {
            if (*luma.GetOffsetPtr(x, y) == value)
                continue;
            const std::uint32_t i = rows ? y : x;
            // The first difference sets both ends, so the min and max below start from a real
            // position. Both ends are inclusive, and samples in between need not have changed.
            if (span.empty())
                span = {i, i};
            span[0] = std::min(span[0], i);
            span[1] = std::max(span[1], i);
        }
    }
    return span;
}

TEST(ReduceLocalLumaTest, TheRectangleIsClippedToTheFrameAndTheChromaGrid)
{
    // Full strength over the whole frame, so the rectangle alone decides what changes.
    const SP<IDataVideo> mask = Uniform(PIX_FMT_GRAY8, 40, 30, 255);
    // A rectangle wholly outside on any side: untouched, still counted.
    for (const SettingsEffectReduceLocalLuma& outside :
         {SettingsEffectReduceLocalLuma(40, 0, 5, 5, 1.0), SettingsEffectReduceLocalLuma(0, 30, 5, 5, 1.0),
          SettingsEffectReduceLocalLuma(-6, 0, 5, 5, 1.0), SettingsEffectReduceLocalLuma(0, -6, 5, 5, 1.0),
          SettingsEffectReduceLocalLuma(0, 0, 0, 0, 1.0), SettingsEffectReduceLocalLuma(-5, 0, 5, 5, 1.0),
          SettingsEffectReduceLocalLuma(3, 3, 1, 1, 1.0)}) {
        // (The last three pass the bounds test but leave nothing: no width, or on 4:2:0 nothing on the
        // chroma grid.)
        for (const int format : {PIX_FMT_GRAY8, PIX_FMT_YUV420P}) {
            // A 1 x 1 rectangle is only empty on 4:2:0, where its size rounds down to an even 0.
            // On the grey format it would change one pixel.
            if (format == PIX_FMT_GRAY8 && outside.Width == 1)
                continue;
            const SP<IDataVideo> frame = Uniform(format, 40, 30, 200);
            const Outcome outcome = Reduce(outside, frame, mask);
            EXPECT_EQ(AllSamples(*outcome.frame), AllSamples(*frame)) << outside.X << ", " << outside.Y;
            EXPECT_EQ(outcome.count, 1u);
        }
    }

    // Within 20 levels of the peak everything under a full mask goes down by 20 (200 to 180).
    struct Case
    {
        const char* name;
        int format;
        SettingsEffectReduceLocalLuma settings;
        std::vector<std::uint32_t> columns;
        std::vector<std::uint32_t> rows;
    };
    // Clipping cuts the overhang: X = -10 with width 30 ends at 20, giving columns 0 to 19. On
    // 4:2:0 origin and size both round down to even numbers, so (5, 7) with 9 x 9 becomes (4, 6)
    // with 8 x 8, columns 4 to 11 and rows 6 to 13. 4:4:4 needs no rounding and keeps 5 to 13 and
    // 7 to 15.
    const Case cases[] = {
        {"overhanging the left edge by 10", PIX_FMT_GRAY8, {-10, 4, 30, 6, 1.0}, {0, 19}, {4, 9}},
        {"overhanging the bottom right", PIX_FMT_GRAY8, {35, 25, 30, 30, 1.0}, {35, 39}, {25, 29}},
        {"4:2:0 from (5, 7), 9 x 9", PIX_FMT_YUV420P, {5, 7, 9, 9, 1.0}, {4, 11}, {6, 13}},
        {"4:4:4 from (5, 7), 9 x 9", PIX_FMT_YUV444P, {5, 7, 9, 9, 1.0}, {5, 13}, {7, 15}},
    };
    for (const Case& c : cases) {
        const SP<IDataVideo> frame = Uniform(c.format, 40, 30, 200);
        const SP<IDataVideo> result = Reduce(c.settings, frame, mask).frame;
        EXPECT_EQ(ChangedSpan(*result, 200, false), c.columns) << c.name;
        EXPECT_EQ(ChangedSpan(*result, 200, true), c.rows) << c.name;
        // The first changed column and row meet inside the rectangle. In a uniform frame the peak
        // is the level itself, so 200 falls by the full 20.
        EXPECT_EQ(Sample(*result, 0, c.columns[0], c.rows[0]), 180) << c.name;
        // The result must be a separate frame: the input still holds 200 everywhere in its luma.
        EXPECT_EQ(Samples(*frame, 0), Samples(*Uniform(c.format, 40, 30, 200), 0)) << c.name << ": written";
    }
}

TEST(ReduceLocalLumaTest, TheBrightestSamplesGoDownAsFarAsTheMaskSays)
{
    struct Case
    {
        const char* name;
        int peak;
        int level;
        int maskLeft;
        int maskRight;
        int left;
        int right;
    };
    // The peak sits in the top left corner, outside the places looked at; the blurred copy of a uniform
    // area is that area, so that the blend keeps the reduced level.
    const Case cases[] = {
        {"230 below the peak 240", 240, 230, 255, 128, 210, 220},
        {"220 is 20 below the peak", 240, 220, 255, 128, 220, 220},
        {"10 near the peak 25 goes to 0", 25, 10, 255, 0, 0, 10},
    };
    for (const Case& c : cases) {
        const SP<IDataVideo> frame = MakeFrame(
            PIX_FMT_GRAY8, 64, 32,
            [&](int, std::uint32_t x, std::uint32_t y) { return x == 0 && y == 0 ? c.peak : c.level; });
        const SP<IDataVideo> mask =
            MakeFrame(PIX_FMT_GRAY8, 64, 32, [&](int, std::uint32_t x, std::uint32_t y) {
                // A zero mask on the corner keeps the peak from being reduced itself, which the
                // check on sample (0, 0) relies on.
                if (x == 0 && y == 0)
                    return 0;
                return x < 32 ? c.maskLeft : c.maskRight;
            });
        const Outcome outcome = Reduce({0, 0, 64, 32, 1.0}, frame, mask);
        // Columns 12 and 52 lie well away from the mask's seam at 32 and from the corner, so
        // blurring there does not mix in other levels.
        EXPECT_EQ(Sample(*outcome.frame, 0, 12, 16), c.left) << c.name;
        EXPECT_EQ(Sample(*outcome.frame, 0, 52, 16), c.right) << c.name;
        EXPECT_EQ(Sample(*outcome.frame, 0, 0, 0), c.peak) << c.name;
        EXPECT_EQ(outcome.frame->GetPixelFormat(), PIX_FMT_GRAY8) << c.name;
    }
}

// Chroma means 110 (left 150, right 70 for U; left 100, right 120 for V); mask 64 on the top half, 200
// below.
TEST(ReduceLocalLumaTest, ChromaMovesTowardsTheMeanAtTwiceTheMask)
{
    for (const int format : {PIX_FMT_YUV444P, PIX_FMT_YUV420P}) {
        const SP<IDataVideo> frame = MakeFrame(format, 32, 32, [&](int p, std::uint32_t x, std::uint32_t) {
            // The 4:2:0 chroma planes are half as wide, so their middle is at 8 instead of 16.
            const bool left = x < (p == 0 || format == PIX_FMT_YUV444P ? 16u : 8u);
            if (p == 0)
                return 100;
            if (p == 1)
                return left ? 150 : 70;
            return left ? 100 : 120;
        });
        const SP<IDataVideo> mask = MakeFrame(
            PIX_FMT_GRAY8, 32, 32, [](int, std::uint32_t, std::uint32_t y) { return y < 16 ? 64 : 200; });
        const SP<IDataVideo> result = Reduce({0, 0, 32, 32, 1.0}, frame, mask).frame;
        // Positions are given in luma pixels and halved for 4:2:0, so that both formats are
        // checked at the same place in the picture.
        const std::uint32_t shift = format == PIX_FMT_YUV444P ? 0 : 1;
        const auto chroma = [&](int p, std::uint32_t x, std::uint32_t y) {
            return Sample(*result, p, x >> shift, y >> shift);
        };
        // Mask 64 doubled is 128 of 256, half the way: U goes from 150 to 130 and from 70 to 90, V
        // from 100 to 105. Mask 200 doubled exceeds the full range and is capped, so the lower
        // samples land exactly on the mean 110.
        EXPECT_EQ(chroma(1, 2, 2), 130) << format;
        EXPECT_EQ(chroma(1, 2, 30), 110) << format;
        EXPECT_EQ(chroma(2, 2, 2), 105) << format;
        EXPECT_EQ(chroma(1, 30, 2), 90) << format;
        EXPECT_EQ(chroma(2, 30, 30), 110) << format;
    }
}

TEST(ReduceLocalLumaTest, AmountOnlyDecidesWhetherTheEffectRuns)
{
    const SP<IDataVideo> mask = MakeFrame(
        PIX_FMT_GRAY8, 24, 24, [](int, std::uint32_t x, std::uint32_t y) { return static_cast<int>(x * y); });
    // Builds a new frame per call, so the runs cannot influence one another. Luma stays within 200
    // to 239 and chroma within 60 to 175.
    const auto picture = [] {
        return MakeFrame(PIX_FMT_YUV444P, 24, 24, [](int p, std::uint32_t x, std::uint32_t y) {
            return static_cast<int>(p == 0 ? 200 + (x + y) % 40 : 60 + 5 * x);
        });
    };
    const Outcome none = Reduce({2, 2, 20, 20, 0.0}, picture(), mask);
    EXPECT_EQ(none.count, 0u);
    const Outcome half = Reduce({2, 2, 20, 20, 0.5}, picture(), mask);
    const Outcome full = Reduce({2, 2, 20, 20, 1.0}, picture(), mask);
    // Equal bytes at 0.5 and 1.0: the amount is a switch, not a blend factor. The next check
    // guards against both being equal merely because nothing happened.
    EXPECT_EQ(AllSamples(*half.frame), AllSamples(*full.frame));
    EXPECT_NE(AllSamples(*full.frame), AllSamples(*picture()));
    EXPECT_EQ(full.count, 1u);

    // A mask smaller than the area is refused rather than read past its end.
    SP<IDataVideo> frame = picture();
    SP<ITwoInputEffectVideo> effect = CreateReduceLocalLuma(Effects(), Frames());
    effect->SetSettings(SettingsEffectReduceLocalLuma(0, 0, 24, 24, 1.0));
    // The mask has the right height but only 12 of the 24 columns the rectangle needs, so one
    // short side is enough for refusal.
    EXPECT_THROW(effect->Process(frame, Uniform(PIX_FMT_GRAY8, 12, 24, 255)), EffectException);
}

// The editor's photos are packed BGRA or BGR: the effect gives them back in their own format and size
// (the retouch glare click failed on a frame of another format), changes only the rectangle's pixels
// under the mask and keeps their alpha.
TEST(ReduceLocalLumaTest, PackedFramesKeepTheirFormatSizeAlphaAndEveryPixelOutside)
{
    struct Case
    {
        const char* name;
        int format;
        std::uint32_t width;
        std::uint32_t height;
        SettingsEffectReduceLocalLuma settings;
    };
    // The rectangles include odd origins and sizes, and overhangs on opposite corners: (-8, -5)
    // with 20 x 20 leaves columns 0 to 11 and rows 0 to 14.
    const Case cases[] = {
        {"BGRA, odd size, rectangle inside", PIX_FMT_BGRA, 41, 31, {5, 7, 20, 15, 1.0}},
        {"BGRA, rectangle over the bottom right", PIX_FMT_BGRA, 40, 30, {30, 21, 25, 25, 1.0}},
        {"BGR, odd rectangle", PIX_FMT_BGR24, 40, 30, {3, 4, 21, 13, 1.0}},
        {"BGR, rectangle over the top left", PIX_FMT_BGR24, 33, 27, {-8, -5, 20, 20, 1.0}},
        {"RGBA, whole frame", PIX_FMT_RGBA, 24, 24, {0, 0, 24, 24, 1.0}},
    };
    for (const Case& c : cases) {
        const bool alpha = PixFmtDescription::Find(c.format)->HasAlpha();
        // A shiny spot on a mid grey; alpha varies so that a lost or rewritten alpha shows.
        const auto picture = [&] {
            return MakePacked(c.format, c.width, c.height, [&](std::uint32_t x, std::uint32_t y) {
                // Squares of 4 x 4 pixels alternate between bright and mid grey, so even a small
                // clipped rectangle contains some bright pixels to reduce.
                const int level = (x / 4 + y / 4) % 2 == 0 ? 240 : 120;
                std::vector<int> pixel{level, level - 10, level - 20};
                if (alpha)
                    pixel.push_back(static_cast<int>(100 + (x * 7 + y) % 150));
                return pixel;
            });
        };
        // The mask leaves its left column and top row at 0.
        const SP<IDataVideo> mask = MakeFrame(
            PIX_FMT_GRAY8, c.width, c.height,
            [](int, std::uint32_t x, std::uint32_t y) { return x % 8 == 0 || y % 8 == 0 ? 0 : 255; });
        // Two independent builds of the same picture: one is the reference, the other goes through
        // the effect and is then checked for writes.
        const SP<IDataVideo> before = picture();
        const SP<IDataVideo> input = picture();
        const SP<IDataVideo> result = Reduce(c.settings, input, mask).frame;
        EXPECT_EQ(AllSamples(*input), AllSamples(*before)) << c.name << ": the input is not written";
        ASSERT_EQ(result->GetPixelFormat(), c.format) << c.name;
        ASSERT_EQ(result->GetFrameInfo()->width, c.width) << c.name;
        ASSERT_EQ(result->GetFrameInfo()->height, c.height) << c.name;

        const auto inside = [&](std::uint32_t x, std::uint32_t y) {
            // Widened to a signed type, because comparing an unsigned coordinate with a negative X
            // such as -8 would turn the latter into a huge number.
            const long long px = x;
            const long long py = y;
            return px >= c.settings.X && px < c.settings.X + c.settings.Width && py >= c.settings.Y &&
                   py < c.settings.Y + c.settings.Height;
        };
        int changed = 0;
        int outsideChanged = 0;
        int alphaChanged = 0;
        for (std::uint32_t y = 0; y < c.height; ++y) {
            for (std::uint32_t x = 0; x < c.width; ++x) {
                const std::vector<int> was = PixelAt(*before, x, y);
                const std::vector<int> now = PixelAt(*result, x, y);
                // A pixel may change only if it is in the rectangle and its mask is not 0. The
                // rectangle is used exactly as given, with no rounding to even positions, so a
                // spill by one pixel counts as an error.
                const bool free = inside(x, y) && *mask->GetPlane(0).GetOffsetPtr(x, y) != 0;
                if (was == now)
                    continue;
                ++(free ? changed : outsideChanged);
                // The alpha flag is tested first, as a three-channel pixel has no element 3.
                if (alpha && was[3] != now[3])
                    ++alphaChanged;
            }
        }
        // Without this, an effect that did nothing would satisfy the two zero counts below.
        EXPECT_GT(changed, 0) << c.name << ": the spot under the mask is toned down";
        EXPECT_EQ(outsideChanged, 0) << c.name << ": pixels outside the rectangle or the mask";
        EXPECT_EQ(alphaChanged, 0) << c.name;
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
