#include "ColourEffectsTestSupport.h"

#include <ImageFx/Effects/ColorBalanceAuto.h>

#include <PictureParams/SettingsEffectColorBalanceAuto.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

SettingsEffectColorBalanceAuto Auto(bool channelStretch, bool lumaStretch, int exposure)
{
    SettingsEffectColorBalanceAuto settings;
    settings.ChannelStretch = channelStretch;
    settings.LumaStretch = lumaStretch;
    settings.Exposure = exposure;
    return settings;
}

SP<IDataVideo> Balance(const SettingsEffectColorBalanceAuto& settings, SP<IDataVideo> frame,
                       std::uint64_t* count = nullptr)
{
    return RunOnce(&CreateColorBalanceAuto, settings, std::move(frame), count);
}

TEST(ColorBalanceAutoTest, DefaultsLeaveTheFrameAsItIs)
{
    const SP<IDataVideo> frame =
        MakeFrame(PIX_FMT_YUV420P, 4, 4, [](int, std::uint32_t, std::uint32_t) { return 90; });
    std::uint64_t count = 1;
    EXPECT_EQ(Balance(SettingsEffectColorBalanceAuto(), frame, &count), frame);
    EXPECT_EQ(count, 0u);
}

TEST(ColorBalanceAutoTest, ExposureScalesEveryChannelAndKeepsAlpha)
{
    struct Case
    {
        int exposure;
        std::vector<std::pair<int, int>> levels;
    };
    const Case cases[] = {{10, {{100, 130}, {200, 255}, {0, 0}}}, {-10, {{130, 100}, {255, 196}}}};
    for (const Case& c : cases) {
        for (const int format : {PIX_FMT_RGB24, PIX_FMT_RGBA, PIX_FMT_BGRA}) {
            const SP<IDataVideo> frame = MakePacked(format, 256, 1, [](std::uint32_t x, std::uint32_t) {
                const int v = static_cast<int>(x);
                return std::vector<int>{v, v, v, 255 - v};
            });
            const SP<IDataVideo> result = Balance(Auto(false, false, c.exposure), frame);
            ASSERT_EQ(result->GetPixelFormat(), format);
            for (const auto& level : c.levels) {
                const std::vector<int> pixel = PixelAt(*result, static_cast<std::uint32_t>(level.first), 0);
                for (int b = 0; b < 3; ++b)
                    EXPECT_EQ(pixel[static_cast<std::size_t>(b)], level.second)
                        << "exposure " << c.exposure << ", level " << level.first << ", byte " << b;
                if (pixel.size() == 4) {
                    EXPECT_EQ(pixel[3], 255 - level.first);
                }
            }
        }
    }
}

// 4000 x 3000 pixels: the red low cut is 12000000 * 10 % / 299 = 4013 pixels, the high cut 1 % / 299 =
// 401. Green and blue are uniform and stay.
TEST(ColorBalanceAutoTest, ChannelStretchCutsByTheChannelsWeight)
{
    const std::uint32_t width = 4000;
    // Pixels counted from the top left: 4012 of red 10, one of 20; from the bottom right 400 of red
    // 250, one of 240; the rest 100.
    const std::uint32_t last = width * 3000 - 1;
    const SP<IDataVideo> frame =
        MakePacked(PIX_FMT_RGB24, width, 3000, [&](std::uint32_t x, std::uint32_t y) {
            const std::uint32_t i = y * width + x;
            int red = 100;
            if (i < 4012)
                red = 10;
            else if (i == 4012)
                red = 20;
            else if (last - i < 400)
                red = 250;
            else if (last - i == 400)
                red = 240;
            return std::vector<int>{red, 128, 60};
        });
    const SP<IDataVideo> result = Balance(Auto(true, false, 0), frame);
    // Red stretched from 20..240: 100 becomes 80 * 255 / 220 = 92.7, rounded 93.
    EXPECT_EQ(PixelAt(*result, 0, 2), (std::vector<int>{93, 128, 60}));
    EXPECT_EQ(PixelAt(*result, 12, 1)[0], 0);
    EXPECT_EQ(PixelAt(*result, width - 401, 2999)[0], 255);
}

// The weights go with the colours: in BGR24 blue (114) is byte 0 and red (299) byte 2.
TEST(ColorBalanceAutoTest, WeightsFollowTheColourOfEachByte)
{
    // 10000 pixels: blue cuts 1000 / 114 = 8 and 100 / 114 = 0 (counted as 1); red cuts 3 and 1. Both
    // colour bytes: 7 pixels 0, one 10, one 250, the rest 100.
    const auto pixel = [](std::uint32_t x, std::uint32_t y) {
        int v = 100;
        if (y == 0 && x < 7)
            v = 0;
        else if (y == 0 && x == 7)
            v = 10;
        else if (y == 0 && x == 8)
            v = 250;
        return std::vector<int>{v, 128, v};
    };
    // Blue stretched from 10..250 maps 100 to 96, red from 0..250 to 102.
    struct Case
    {
        int format;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{PIX_FMT_BGR24, {96, 128, 102}}, Case{PIX_FMT_RGB24, {102, 128, 96}}}) {
        const SP<IDataVideo> result = Balance(Auto(true, false, 0), MakePacked(c.format, 100, 100, pixel));
        EXPECT_EQ(PixelAt(*result, 50, 50), c.expected) << c.format;
    }
}

TEST(ColorBalanceAutoTest, UniformFramesKeepTheirColour)
{
    // Small frames have a zero high cut beside a non-zero low one; frames of fewer than 200 pixels have
    // no luma cut at all.
    for (const std::uint32_t side : {10u, 50u, 250u}) {
        const SP<IDataVideo> frame = MakePacked(PIX_FMT_RGBA, side, side, [](std::uint32_t, std::uint32_t) {
            return std::vector<int>{10, 20, 30, 40};
        });
        const SP<IDataVideo> stretched = Balance(Auto(true, false, 0), frame);
        EXPECT_EQ(Samples(*stretched, 0), Samples(*frame, 0)) << side;
    }

    // The luma stretch softens the bounds of a uniform (100, 100, 100) frame to 50..177 (127 + 100 / 2)
    // and adds a gamma, for each channel and then for the luma: 100 becomes 96, then 88.
    const SP<IDataVideo> grey = MakePacked(PIX_FMT_RGB24, 100, 100, [](std::uint32_t, std::uint32_t) {
        return std::vector<int>{100, 100, 100};
    });
    EXPECT_EQ(PixelAt(*Balance(Auto(false, true, 0), grey), 10, 10), (std::vector<int>{88, 88, 88}));
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
