/*
 * Runs the white balance effect over a grey ramp and checks that each colour channel is bent so
 * that the picked component lands on one shared grey level. Column x of the ramp holds level x, so
 * the pixel read back at column x is the output for input x. Balance hands a pick and a frame to
 * RunOnce, and ColourBytes tells the first test which output byte belongs to which channel. The
 * second test compares the returned frame and the count instead of levels.
 */
#include "ColourEffectsTestSupport.h"

#include <ImageFx/Effects/WhiteBalance.h>

#include <PictureParams/SettingsEffectWhiteBalance.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

SettingsEffectWhiteBalance Pick(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    SettingsEffectWhiteBalance settings;
    settings.Color = Color(r, g, b, 255);
    return settings;
}

SP<IDataVideo> Balance(const SettingsEffectWhiteBalance& settings, SP<IDataVideo> frame,
                       std::uint64_t* count = nullptr)
{
    return RunOnce(&CreateWhiteBalance, settings, std::move(frame), count);
}

// Pixel i of the one row is grey level i (alpha or filler 255 - i).
SP<IDataVideo> GreyRamp(int format)
{
    // Equal red, green and blue make the input the same in either byte order, so one generator
    // serves the RGB and BGR formats, and only the output can show a curve applied to the wrong
    // byte.
    return MakePacked(format, 256, 1, [](std::uint32_t x, std::uint32_t) {
        const int v = static_cast<int>(x);
        return std::vector<int>{v, v, v, 255 - v};
    });
}

// Byte positions of red, green and blue.
std::vector<int> ColourBytes(int format)
{
    const bool blueFirst = format == PIX_FMT_BGR24 || format == PIX_FMT_BGRA || format == PIX_FMT_BGR0;
    return blueFirst ? std::vector<int>{2, 1, 0} : std::vector<int>{0, 1, 2};
}

TEST(WhiteBalanceTest, EachChannelBendsItsComponentToTheGreyLevel)
{
    struct Case
    {
        const char* name;
        SettingsEffectWhiteBalance pick;
        int channel;                              // 0 red, 1 green, 2 blue
        std::vector<std::pair<int, int>> levels;  // (in, out)
    };
    // The expected grey level is the mean of the pick: (200 + 150 + 100) / 3 = 150. Each curve has
    // two straight pieces, so blue 200 gives 150 + 100 * 105 / 155 = 217.7, cut to 217. For a
    // picked red of 250 the upper piece rises by only 2 per level, so 255 ends at 160.
    const Case cases[] = {
        {"(200, 150, 100) red", Pick(200, 150, 100), 0, {{200, 150}, {100, 75}, {255, 255}, {0, 0}}},
        {"(200, 150, 100) green", Pick(200, 150, 100), 1, {{0, 0}, {77, 77}, {150, 150}, {255, 255}}},
        {"(200, 150, 100) blue", Pick(200, 150, 100), 2, {{100, 150}, {200, 217}, {255, 255}}},
        {"(250, 100, 100) steep red", Pick(250, 100, 100), 0, {{250, 150}, {251, 152}, {255, 160}}},
        {"(0, 60, 90) red", Pick(0, 60, 90), 0, {{0, 50}, {255, 255}}},
        {"(255, 255, 0) red", Pick(255, 255, 0), 0, {{255, 170}, {254, 169}}},
        {"(255, 255, 0) green", Pick(255, 255, 0), 1, {{255, 170}, {254, 169}}},
        {"(255, 255, 0) blue", Pick(255, 255, 0), 2, {{0, 170}, {255, 255}}},
    };
    // Every allowed format gives the same colours: the curves go to the bytes of their own colours.
    for (const int format :
         {PIX_FMT_RGB24, PIX_FMT_BGR24, PIX_FMT_RGBA, PIX_FMT_BGRA, PIX_FMT_RGB0, PIX_FMT_BGR0}) {
        const std::vector<int> bytes = ColourBytes(format);
        for (const Case& c : cases) {
            const SP<IDataVideo> result = Balance(c.pick, GreyRamp(format));
            // Ends the test on a mismatch, since the byte positions used below hold only for the
            // input format.
            ASSERT_EQ(result->GetPixelFormat(), format);
            for (const auto& level : c.levels) {
                const std::vector<int> pixel = PixelAt(*result, static_cast<std::uint32_t>(level.first), 0);
                EXPECT_EQ(pixel[static_cast<std::size_t>(bytes[static_cast<std::size_t>(c.channel)])],
                          level.second)
                    << c.name << " in format " << format << ", level " << level.first;
                if (pixel.size() == 4) {
                    EXPECT_EQ(pixel[3], 255 - level.first) << c.name << " in format " << format;
                }
            }
        }
    }
}

TEST(WhiteBalanceTest, GreyPicksLeaveTheFrameAndTheCallersFrameIsNotWritten)
{
    for (const SettingsEffectWhiteBalance& grey : {Pick(128, 128, 128), SettingsEffectWhiteBalance()}) {
        const SP<IDataVideo> frame = GreyRamp(PIX_FMT_RGB24);
        // Starts at 1, so the 0 expected below must have been written by the run.
        std::uint64_t count = 1;
        EXPECT_EQ(Balance(grey, frame, &count), frame);
        EXPECT_EQ(count, 0u);
    }

    const SP<IDataVideo> frame = GreyRamp(PIX_FMT_BGRA);
    // Saved before the run, so that a write into the caller's frame shows up as a difference.
    const std::vector<std::uint8_t> before = Samples(*frame, 0);
    std::uint64_t count = 0;
    const SP<IDataVideo> result = Balance(Pick(200, 150, 100), frame, &count);
    EXPECT_NE(result, frame);
    EXPECT_EQ(Samples(*frame, 0), before);
    EXPECT_NE(Samples(*result, 0), before);
    EXPECT_EQ(count, 1u);

    // Other formats are converted and come back in their own.
    const SP<IDataVideo> yuv = MakeFrame(
        PIX_FMT_YUV420P, 4, 4, [](int p, std::uint32_t, std::uint32_t) { return p == 0 ? 120 : 128; });
    EXPECT_EQ(Balance(Pick(200, 150, 100), yuv)->GetPixelFormat(), PIX_FMT_YUV420P);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
