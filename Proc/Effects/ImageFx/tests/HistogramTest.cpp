/*
 * Runs the histogram effect on small synthetic frames and checks the picture that takes the
 * frame's place: an RGBA graph of sample counts per channel, with a grey ramp beneath it. Each
 * test gets an effect from Make, passes a frame whose sample values are known through Process, and
 * reads single pixels back from the same pointer. Effects and frames come from the runtime's
 * factories, so the runtime is started once before the first test. Unless a test sets other sizes,
 * the picture is 256 x 62, with the graph in rows 0 to 49.
 */
#include "FrameTestKit.h"

#include <ImageFx/Effects/Histogram.h>

#include <PictureParams/SettingsEffectHistogram.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace Zelbor;
using namespace Zelbor::Proc;
using namespace FrameTestKit;

using Rgba = std::array<int, 4>;

// Unlit graph pixels are still opaque, so the alpha of 255 is part of every comparison.
const Rgba kBlack{0, 0, 0, 255};

class HistogramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartRuntime(); }

    static SP<IOneInputEffectVideo> Make(const SettingsEffectHistogram& settings = SettingsEffectHistogram())
    {
        Core::CoreManager& runtime = Core::CoreManager::Instance();
        SP<IOneInputEffectVideo> effect =
            CreateHistogram(runtime.GetEffectFactory(), runtime.GetDataVideoFFFactory());
        effect->SetSettings(settings);
        return effect;
    }

    static const IFactoryDataVideo& Frames()
    {
        return *Core::CoreManager::Instance().GetDataVideoFFFactory();
    }

    static Rgba Pixel(const IDataVideo& picture, std::uint32_t x, std::uint32_t y)
    {
        // RGBA is packed in plane 0 at four bytes a pixel, so pixel x = 10 is read from bytes 40
        // to 43.
        return {At(picture, 0, 4 * x, y), At(picture, 0, 4 * x + 1, y), At(picture, 0, 4 * x + 2, y),
                At(picture, 0, 4 * x + 3, y)};
    }

    // The graph's colour in column x of every row from 1 to 49, or a failure when the rows differ.
    static Rgba Column(const IDataVideo& picture, std::uint32_t x)
    {
        // Row 49, the lowest of the graph, is the reference. A row that differs is reported but
        // does not stop the test, and the colour of row 49 is returned anyway.
        const Rgba colour = Pixel(picture, x, 49);
        for (std::uint32_t y = 1; y < 50; ++y)
            EXPECT_EQ(Pixel(picture, x, y), colour) << "column " << x << ", row " << y;
        return colour;
    }

    static SP<IDataVideo> Grey(std::uint32_t width, std::uint32_t height, std::uint8_t y)
    {
        // 4:4:4 planes all have the full frame size, so every channel puts width * height samples
        // into a single bin: y for the first, 128 for the other two.
        return MakeFrame(Frames(), PIX_FMT_YUV444P, width, height,
                         [=](int plane, std::uint32_t, std::uint32_t) { return plane == 0 ? y : 128; });
    }
};

// A grey frame lights column g in red (Y) and column 128 in green and blue (U, V) in rows 1 to 49; row
// 0 stays dark. Under the graph is the ramp.
TEST_F(HistogramTest, GreyFrameDrawsOneColumnPerChannelAboveTheRamp)
{
    // 1 and 254 are the outermost values that still give a peak, since 0 and 255 do not count
    // towards one. 128 puts all three channels into the same column.
    for (const std::uint8_t g : {1, 77, 128, 254}) {
        SP<IOneInputEffectVideo> effect = Make();
        SP<IDataVideo> frame = Grey(40, 30, g);
        effect->Process(frame);
        ASSERT_EQ(frame->GetPixelFormat(), PIX_FMT_RGBA);
        ASSERT_EQ(frame->GetFrameInfo()->width, 256u);
        ASSERT_EQ(frame->GetFrameInfo()->height, 62u);
        for (std::uint32_t x = 0; x < 256; ++x) {
            Rgba expected = kBlack;
            if (x == g)
                expected = {255, 0, 0, 255};
            // This has to follow the test for g: at g = 128 both conditions hold, and the shared
            // column is expected in light grey, not in red or cyan.
            if (x == 128)
                expected = x == g ? Rgba{239, 239, 239, 255} : Rgba{0, 255, 255, 255};
            EXPECT_EQ(Column(*frame, x), expected) << "grey " << int(g) << ", column " << x;
            EXPECT_EQ(Pixel(*frame, x, 0), kBlack) << "grey " << int(g) << ", column " << x;
            for (const std::uint32_t y : {50u, 61u})
                EXPECT_EQ(Pixel(*frame, x, y), (Rgba{int(x), int(x), int(x), 255})) << x << ", " << y;
        }
    }
}

// Values 50 on the sampling grid, 200 elsewhere: a frame of 600 x 500 is sampled on the grid alone
// (rows 5i, columns 6k), one of 500 x 400 counted whole, where 200 is the larger bin.
TEST_F(HistogramTest, LargeFramesAreSampledOnAGrid)
{
    struct Case
    {
        std::uint32_t width, height, rowStep, columnStep;
        Rgba at50, at200;
    };
    // At 600 x 500 the grid takes 100 rows by 100 columns, all of them 50, so the bin of 200 stays
    // empty. At 500 x 400 the 50s are again 100 by 100, but counting all 200000 samples leaves
    // 190000 at 200, nineteen times as many. Had that frame been sampled on its grid of 4 and 5
    // too, column 50 would be lit instead.
    const Case cases[] = {
        {600, 500, 5, 6, {255, 0, 0, 255}, kBlack},
        {500, 400, 4, 5, kBlack, {255, 0, 0, 255}},
    };
    SettingsEffectHistogram settings;
    // Bit 0 selects the first channel alone, which is drawn in red; the constant U and V planes
    // then add nothing to the graph.
    settings.Mask = 1;
    for (const Case& c : cases) {
        SP<IOneInputEffectVideo> effect = Make(settings);
        SP<IDataVideo> frame = MakeFrame(Frames(), PIX_FMT_YUV444P, c.width, c.height,
                                         [&](int plane, std::uint32_t x, std::uint32_t y) {
                                             if (plane != 0)
                                                 return 128;
                                             return x % c.columnStep == 0 && y % c.rowStep == 0 ? 50 : 200;
                                         });
        effect->Process(frame);
        // Rows near the top show only the larger of the two bins.
        EXPECT_EQ(Pixel(*frame, 50, 5), c.at50) << c.width;
        EXPECT_EQ(Pixel(*frame, 200, 5), c.at200) << c.width;
    }
}

TEST_F(HistogramTest, MaskSelectsTheChannelsDrawn)
{
    // Process leaves the graph picture in the pointer it is given, so each case needs a new source
    // frame.
    const auto frame = [] {
        return MakeFrame(Frames(), PIX_FMT_RGB24, 64, 48, [](int, std::uint32_t x, std::uint32_t y) {
            return static_cast<std::uint8_t>(3 * x + 5 * y);
        });
    };
    struct Case
    {
        std::uint64_t mask;
        bool red, green, blue;
    };
    // 6 is binary 110: bit 0 is clear, so red must be missing while green and blue are drawn.
    const Case cases[] = {{1, true, false, false}, {0, false, false, false}, {6, false, true, true}};
    for (const Case& c : cases) {
        SettingsEffectHistogram settings;
        settings.Mask = c.mask;
        SP<IOneInputEffectVideo> effect = Make(settings);
        SP<IDataVideo> picture = frame();
        effect->Process(picture);
        bool seen[3] = {false, false, false};
        // The scan ends above the ramp, whose grey pixels would mark all three channels as seen.
        for (std::uint32_t y = 0; y < 50; ++y) {
            for (std::uint32_t x = 0; x < 256; ++x) {
                const Rgba p = Pixel(*picture, x, y);
                for (int k = 0; k < 3; ++k)
                    seen[k] = seen[k] || p[k] != 0;
            }
        }
        EXPECT_EQ(seen[0], c.red) << c.mask;
        EXPECT_EQ(seen[1], c.green) << c.mask;
        EXPECT_EQ(seen[2], c.blue) << c.mask;
    }
}

// A frame with every selected sample at 0 or 255 has no peak: no graph is drawn.
TEST_F(HistogramTest, NoPeakDrawsNoGraph)
{
    SP<IOneInputEffectVideo> effect = Make();
    SP<IDataVideo> frame =
        MakeFrame(Frames(), PIX_FMT_RGB24, 10, 10,
                  [](int, std::uint32_t x, std::uint32_t) { return x % 2 == 0 ? 0 : 255; });
    effect->Process(frame);
    for (std::uint32_t y = 0; y < 50; ++y) {
        for (std::uint32_t x = 0; x < 256; ++x)
            EXPECT_EQ(Pixel(*frame, x, y), kBlack) << x << ", " << y;
    }
}

TEST_F(HistogramTest, PictureSizeFollowsTheSettings)
{
    struct Case
    {
        int width, height, extra;
        std::uint32_t pictureWidth, pictureHeight;
    };
    // The picture is as high as Height and ExtraHeight together, 50 + 12 = 62. A graph of no rows
    // is accepted as long as the extra rows leave something to draw, as in 0 + 9 = 9.
    const Case cases[] = {{512, 50, 12, 512, 62}, {256, 30, 0, 256, 30}, {100, 0, 9, 100, 9}};
    for (const Case& c : cases) {
        SettingsEffectHistogram settings;
        settings.Width = c.width;
        settings.Height = c.height;
        settings.ExtraHeight = c.extra;
        // Smoothing is on so that it also runs for widths other than 256 and for a graph of height
        // 0.
        settings.SplineKnots = 8;
        SP<IOneInputEffectVideo> effect = Make(settings);
        SP<IDataVideo> frame = Grey(30, 20, 90);
        effect->Process(frame);
        EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_RGBA) << c.width;
        EXPECT_EQ(frame->GetFrameInfo()->width, c.pictureWidth) << c.width;
        EXPECT_EQ(frame->GetFrameInfo()->height, c.pictureHeight) << c.width;
    }
}

// Smoothing changes the graph; setting the knots back to 0 draws the unsmoothed picture again.
TEST_F(HistogramTest, KnotsBackToZeroStopSmoothing)
{
    const auto picture = [&](const SP<IOneInputEffectVideo>& effect) {
        SP<IDataVideo> frame = Grey(40, 30, 77);
        effect->Process(frame);
        return PlaneBytes(*frame, 0);
    };
    const std::vector<std::uint8_t> plain = picture(Make());
    SettingsEffectHistogram settings;
    settings.SplineKnots = 8;
    SP<IOneInputEffectVideo> effect = Make(settings);
    EXPECT_NE(picture(effect), plain);
    settings.SplineKnots = 0;
    // The same effect object is used again, so smoothing left over from the first run would show
    // up as a difference from the plain picture.
    effect->SetSettings(settings);
    EXPECT_EQ(picture(effect), plain);
}

TEST_F(HistogramTest, SizesWithoutAPictureAreRefused)
{
    struct Case
    {
        const char* name;
        int width, height, extra;
    };
    // Each value is checked by itself, not just the total: -1 + 12 = 11 and 50 - 1 = 49 would both
    // leave rows to draw, yet they are refused.
    const Case cases[] = {
        {"width 0", 0, 50, 12},
        {"negative height", 256, -1, 12},
        {"negative extra height", 256, 50, -1},
        {"no rows", 256, 0, 0},
    };
    for (const Case& c : cases) {
        SP<IOneInputEffectVideo> effect = Make();
        SettingsEffectHistogram settings;
        settings.Width = c.width;
        settings.Height = c.height;
        settings.ExtraHeight = c.extra;
        EXPECT_THROW(effect->SetSettings(settings), EffectException) << c.name;
        SP<IDataVideo> frame = Grey(8, 8, 90);
        effect->Process(frame);
        // Refused settings leave the earlier ones in force, so the effect still works and draws
        // its default 50 + 12 rows.
        EXPECT_EQ(frame->GetFrameInfo()->height, 62u) << c.name;
    }
}

}  // namespace
