/*
 * Checks a two-level threshold effect on a grey ramp, on a tiny colour frame and on a BGRA frame
 * of many colours. The ramp gives each grey level its own pixel, so the switch from dark to light
 * can be read off as an index. The colour tests check which of the two configured colours each
 * pixel takes, the last one against grey levels from the runtime's converter.
 */
#include "ColourEffectsTestSupport.h"
#include "VariedColours.h"

#include <ImageFx/Effects/BlackWhite.h>

#include <PictureParams/SettingsEffectBlackWhite.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// One row in which the sample at index x has level x, so an index into the result is also the
// input grey level.
SP<IDataVideo> GreyRamp()
{
    return MakeFrame(PIX_FMT_GRAY8, 256, 1,
                     [](int, std::uint32_t x, std::uint32_t) { return static_cast<int>(x); });
}

// The first grey level that comes out light (256: none).
int FirstLight(const IDataVideo& result)
{
    // Stops at the first 255 and ignores what follows, so callers must check the remaining levels
    // themselves.
    const std::vector<std::uint8_t> levels = Samples(result, 0);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] == 255)
            return static_cast<int>(i);
    }
    return 256;
}

TEST(BlackWhiteTest, ThresholdSplitsTheGreyLevels)
{
    struct Case
    {
        double threshold;
        int firstLight;
    };
    // The cut is the threshold times 256, held within 0 to 256: 0.25 gives 64, 0.001 gives 0.256
    // and so 0, and 1.5 ends at 256, which no level reaches.
    const Case cases[] = {{0.5, 128}, {0.0, 0}, {1.0, 256}, {1.5, 256}, {0.001, 0}, {0.25, 64}, {-0.3, 0}};
    for (const Case& c : cases) {
        SP<IOneInputEffectVideo> effect = CreateBlackWhite(Effects(), Frames());
        SettingsEffectBlackWhite settings;
        settings.Threshold = c.threshold;
        effect->SetSettings(settings);
        SP<IDataVideo> frame = GreyRamp();
        effect->Process(frame);
        ASSERT_EQ(frame->GetPixelFormat(), PIX_FMT_GRAY8);
        EXPECT_EQ(FirstLight(*frame), c.firstLight) << c.threshold;
        const std::vector<std::uint8_t> levels = Samples(*frame, 0);
        // Catches intermediate values and a fall back to dark above the cut, which the first light
        // index alone would miss.
        for (std::size_t i = 0; i < levels.size(); ++i)
            EXPECT_EQ(levels[i], i < static_cast<std::size_t>(c.firstLight) ? 0 : 255)
                << c.threshold << " " << i;
    }

    // Without any SetSettings the effect works with the defaults.
    SP<IOneInputEffectVideo> effect = CreateBlackWhite(Effects(), Frames());
    SP<IDataVideo> frame = GreyRamp();
    effect->Process(frame);
    EXPECT_EQ(FirstLight(*frame), 128);
}

TEST(BlackWhiteTest, ColourFramesComeBackInTheTwoColours)
{
    SettingsEffectBlackWhite settings;
    settings.ColorDark = Color(200, 0, 0, 255);
    settings.ColorLight = Color(0, 0, 255, 255);
    SP<IOneInputEffectVideo> effect = CreateBlackWhite(Effects(), Frames());
    effect->SetSettings(settings);
    // Greys 20 and 230 lie on either side of the default cut at 128.
    SP<IDataVideo> frame = MakePacked(PIX_FMT_BGRA, 2, 1, [](std::uint32_t x, std::uint32_t) {
        return x == 0 ? std::vector<int>{20, 20, 20, 255} : std::vector<int>{230, 230, 230, 255};
    });
    effect->Process(frame);
    ASSERT_EQ(frame->GetPixelFormat(), PIX_FMT_BGRA);
    // Samples come in B, G, R, A order, so red 200 appears third.
    EXPECT_EQ(PixelAt(*frame, 0, 0), (std::vector<int>{0, 0, 200, 255}));
    EXPECT_EQ(PixelAt(*frame, 1, 0), (std::vector<int>{255, 0, 0, 255}));
}

TEST(BlackWhiteTest, BgraFramesOfManyColoursTakeTheColourOfTheirGreyLevel)
{
    // The grey level of each pixel as the runtime's converter gives it (alpha laid over black) decides:
    // from the threshold's share of 256 up the light colour, below it the dark one.
    const SP<IDataVideo> frame = VariedColours(PIX_FMT_BGRA);
    const SP<IDataVideo> grey = Convert(frame, {PIX_FMT_GRAY8});
    struct Case
    {
        double threshold;
        int firstLight;
    };
    // These cases pin rounding to nearest: 0.3 gives 76.8 and so 77, 0.998 gives 255.488 and so
    // 255, while 0.999 gives 255.744 and so 256, leaving even white dark.
    const Case cases[] = {{0.5, 128}, {0.3, 77}, {0.0, 0}, {-0.2, 0}, {0.999, 256}, {1.0, 256}, {0.998, 255}};
    for (const Case& c : cases) {
        SettingsEffectBlackWhite settings;
        settings.Threshold = c.threshold;
        settings.ColorDark = Color(10, 20, 30, 40);
        settings.ColorLight = Color(250, 240, 230, 255);
        SP<IOneInputEffectVideo> effect = CreateBlackWhite(Effects(), Frames());
        effect->SetSettings(settings);
        // Only the handle is copied, so the effect must leave the shared pixels alone or later
        // cases would no longer match the grey levels taken once above.
        SP<IDataVideo> result = frame;
        effect->Process(result);
        ASSERT_EQ(result->GetPixelFormat(), PIX_FMT_BGRA);
        const SP<IDataVideo> expected = MakePacked(
            PIX_FMT_BGRA, grey->GetFrameInfo()->width, grey->GetFrameInfo()->height,
            [&](std::uint32_t x, std::uint32_t y) {
                return Sample(*grey, 0, x, y) >= c.firstLight ? std::vector<int>{230, 240, 250, 255}
                                                              : std::vector<int>{30, 20, 10, 40};
            });
        EXPECT_EQ(LargestDifference(*result, *expected), 0) << c.threshold;
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
