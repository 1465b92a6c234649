#include "ColourEffectsTestSupport.h"
#include "VariedColours.h"

#include <ImageFx/Effects/BalanceLuma.h>

#include <PictureParams/SettingsEffectBalanceLuma.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// A YUV444P frame whose luma is the ramp 0..255 (one row) under neutral chroma.
SP<IDataVideo> LumaRamp()
{
    return MakeFrame(PIX_FMT_YUV444P, 256, 1, [](int p, std::uint32_t x, std::uint32_t) {
        return p == 0 ? static_cast<int>(x) : 128;
    });
}

SP<IDataVideo> Balance(const SettingsEffectBalanceLuma& settings, SP<IDataVideo> frame,
                       std::uint64_t* count = nullptr)
{
    return RunOnce(&CreateBalanceLuma, settings, std::move(frame), count);
}

TEST(BalanceLumaTest, CurvesMapTheLumaLevels)
{
    struct Case
    {
        const char* name;
        SettingsEffectBalanceLuma settings;
        std::vector<std::pair<int, int>> levels;  // (in, out)
    };
    const Case cases[] = {
        {"shadows 100", {100, 0, 0, false}, {{0, 41}, {1, 42}, {128, 149}, {255, 255}}},
        {"shadows -100", {-100, 0, 0, false}, {{0, 0}, {50, 17}, {128, 107}, {255, 255}}},
        {"highlights 100", {0, 100, 0, false}, {{0, 0}, {128, 149}, {200, 232}, {255, 255}}},
        {"highlights -100", {0, -100, 0, false}, {{0, 0}, {128, 107}, {255, 214}}},
        {"both 100", {100, 100, 0, false}, {{0, 41}, {128, 170}}},
        {"exposure 25", {0, 0, 25, false}, {{1, 2}, {127, 254}, {128, 255}, {255, 255}}},
        {"exposure -25", {0, 0, -25, false}, {{1, 1}, {3, 2}, {255, 128}}},
    };
    for (const Case& c : cases) {
        const SP<IDataVideo> result = Balance(c.settings, LumaRamp());
        for (const auto& level : c.levels)
            EXPECT_EQ(Sample(*result, 0, static_cast<std::uint32_t>(level.first), 0), level.second)
                << c.name << ", level " << level.first;
    }

    // A step of 1 either way is too small to move any level.
    const std::vector<std::uint8_t> ramp = Samples(*LumaRamp(), 0);
    for (const SettingsEffectBalanceLuma& settings :
         {SettingsEffectBalanceLuma(1, 0, 0, false), SettingsEffectBalanceLuma(-1, 0, 0, false),
          SettingsEffectBalanceLuma(0, 1, 0, false), SettingsEffectBalanceLuma(0, -1, 0, false)})
        EXPECT_EQ(Samples(*Balance(settings, LumaRamp()), 0), ramp)
            << settings.Shadows << " " << settings.Highlights;
}

TEST(BalanceLumaTest, EmptySettingsLeaveTheFrameUncounted)
{
    const SP<IDataVideo> frame = LumaRamp();
    std::uint64_t count = 1;
    const SP<IDataVideo> result = Balance(SettingsEffectBalanceLuma(), frame, &count);
    EXPECT_EQ(result, frame);
    EXPECT_EQ(count, 0u);
}

TEST(BalanceLumaTest, OnlyTheLumaChangesAndTheIncomingFrameIsKept)
{
    // YUVA420P: chroma and alpha planes of their own patterns.
    const SP<IDataVideo> frame = MakeFrame(
        PIX_FMT_YUVA420P, 6, 4,
        [](int p, std::uint32_t x, std::uint32_t y) { return static_cast<int>(40 * p + 7 * x + 3 * y); });
    const auto before = AllSamples(*frame);
    std::uint64_t count = 0;
    const SP<IDataVideo> result = Balance({0, 0, 25, false}, frame, &count);
    ASSERT_EQ(result->GetPixelFormat(), PIX_FMT_YUVA420P);
    EXPECT_NE(result, frame);
    EXPECT_EQ(AllSamples(*frame), before);
    const auto after = AllSamples(*result);
    for (int p = 1; p < 4; ++p)
        EXPECT_EQ(after[static_cast<std::size_t>(p)], before[static_cast<std::size_t>(p)]) << "plane " << p;
    EXPECT_EQ(Sample(*result, 0, 1, 1), 2 * (7 + 3));
    EXPECT_EQ(count, 1u);

    // A packed frame goes through planar YUV and back: as the runtime converts it there and back
    // around the doubled luma.
    const SP<IDataVideo> bgra = MakePacked(PIX_FMT_BGRA, 4, 2, [](std::uint32_t x, std::uint32_t) {
        return std::vector<int>{100, 90 + static_cast<int>(x), 80, static_cast<int>(60 * x + 15)};
    });
    SP<IDataVideo> expected = Convert(bgra, {PIX_FMT_YUVA444P})->Clone(IDataVideo::CopyData);
    const Plane luma = expected->GetPlane(0);
    for (std::uint32_t y = 0; y < luma.rows; ++y) {
        for (std::uint32_t x = 0; x < luma.widthBytes; ++x) {
            std::uint8_t& sample = *luma.GetOffsetPtr(x, y);
            sample = static_cast<std::uint8_t>(std::min(2 * sample, 255));
        }
    }
    expected = Convert(expected, {PIX_FMT_BGRA});
    const SP<IDataVideo> brighter = Balance({0, 0, 25, false}, bgra);
    ASSERT_EQ(brighter->GetPixelFormat(), PIX_FMT_BGRA);
    EXPECT_EQ(Samples(*brighter, 0), Samples(*expected, 0));
    EXPECT_GT(PixelAt(*brighter, 0, 0)[0], 180);
}

// The darkest 0.1 % and brightest 0.01 % of the luma are left out of the measured range.
TEST(BalanceLumaTest, AutoContrastStretchesTheMeasuredRange)
{
    // 20000 samples: 19 black, one white, the rest 60 or 200 but one 130.
    const SP<IDataVideo> frame =
        MakeFrame(PIX_FMT_YUV444P, 200, 100, [](int p, std::uint32_t x, std::uint32_t y) {
            if (p != 0)
                return 128;
            if (y == 0 && x < 19)
                return 0;
            if (y == 0 && x == 19)
                return 255;
            if (y == 0 && x == 20)
                return 130;
            return y < 50 ? 60 : 200;
        });
    const SP<IDataVideo> result = Balance({0, 0, 0, true}, frame);
    EXPECT_EQ(Sample(*result, 0, 0, 0), 0);
    EXPECT_EQ(Sample(*result, 0, 19, 0), 255);
    EXPECT_EQ(Sample(*result, 0, 20, 0), 128);
    EXPECT_EQ(Sample(*result, 0, 5, 10), 0);
    EXPECT_EQ(Sample(*result, 0, 5, 60), 255);

    // A frame of one level keeps it at every size: too small for either share, for the bright one
    // only, or large enough for both.
    for (const std::uint32_t side : {20u, 50u, 100u, 120u}) {
        const SP<IDataVideo> uniform =
            MakeFrame(PIX_FMT_YUV444P, side, side,
                      [](int p, std::uint32_t, std::uint32_t) { return p == 0 ? 90 : 128; });
        const SP<IDataVideo> kept = Balance({0, 0, 0, true}, uniform);
        EXPECT_EQ(Samples(*kept, 0), Samples(*uniform, 0)) << side << " x " << side;
    }
}

TEST(BalanceLumaTest, PackedFramesOfManyColoursMatchTheConverterChain)
{
    // The reference goes the long way: to YUV by the runtime's converter, the effect on the YUV frame,
    // back to the format. The effect gives it byte for byte.
    const SettingsEffectBalanceLuma cases[] = {
        SettingsEffectBalanceLuma(20, -20, 0, false), SettingsEffectBalanceLuma(0, 0, 3, false),
        SettingsEffectBalanceLuma(-40, 35, -2, false), SettingsEffectBalanceLuma(10, 0, 0, true),
        SettingsEffectBalanceLuma(0, 0, 0, true)};
    for (int format : {PIX_FMT_BGRA, PIX_FMT_RGBA, PIX_FMT_RGB24, PIX_FMT_BGR24}) {
        const SP<IDataVideo> frame = VariedColours(format);
        // Automatic contrast needs a frame whose luma does not span the range already.
        const SP<IDataVideo> dim = Convert(Balance(SettingsEffectBalanceLuma(0, 0, -8, false),
                                                   Convert(frame, {PIX_FMT_YUV444P, PIX_FMT_YUVA444P})),
                                           {format});
        for (const SettingsEffectBalanceLuma& settings : cases) {
            for (const SP<IDataVideo>& in : {frame, dim}) {
                const SP<IDataVideo> expected =
                    Convert(Balance(settings, Convert(in, {PIX_FMT_YUV444P, PIX_FMT_YUVA444P})), {format});
                const SP<IDataVideo> result = Balance(settings, in);
                EXPECT_EQ(LargestDifference(*result, *expected), 0)
                    << "format " << format << ", shadows " << settings.Shadows << ", highlights "
                    << settings.Highlights << ", exposure " << settings.Exposure << ", automatic contrast "
                    << settings.AutoContrast << (in == dim ? ", dim frame" : "");
            }
        }
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
