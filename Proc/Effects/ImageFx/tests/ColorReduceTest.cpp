#include "ColourEffectsTestSupport.h"

#include <ImageFx/Effects/ColorReduce.h>

#include <PictureParams/SettingsEffectColorReduce.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

using Rgb = std::vector<int>;

SettingsEffectColorReduce Reduce(int channel)
{
    SettingsEffectColorReduce settings;
    settings.Channel = channel;
    return settings;
}

SP<IDataVideo> ReduceColours(const SettingsEffectColorReduce& settings, SP<IDataVideo> frame)
{
    return RunOnce(&CreateColorReduce, settings, std::move(frame));
}

// The bytes of a colour (red, green, blue) in a packed format, alpha or filler 99.
std::vector<int> InFormat(int format, const Rgb& rgb)
{
    switch (format) {
        case PIX_FMT_RGB24:
            return rgb;
        case PIX_FMT_BGR24:
            return {rgb[2], rgb[1], rgb[0]};
        case PIX_FMT_RGBA:
        case PIX_FMT_RGB0:
            return {rgb[0], rgb[1], rgb[2], 99};
        case PIX_FMT_BGRA:
        case PIX_FMT_BGR0:
            return {rgb[2], rgb[1], rgb[0], 99};
        case PIX_FMT_ARGB:
        case PIX_FMT_0RGB:
            return {99, rgb[0], rgb[1], rgb[2]};
        case PIX_FMT_ABGR:
        case PIX_FMT_0BGR:
            return {99, rgb[2], rgb[1], rgb[0]};
    }
    return {};
}

// A row of colours in the format.
SP<IDataVideo> Row(int format, const std::vector<Rgb>& colours)
{
    return MakePacked(format, static_cast<std::uint32_t>(colours.size()), 1,
                      [&](std::uint32_t x, std::uint32_t) { return InFormat(format, colours[x]); });
}

TEST(ColorReduceTest, DominantPixelsTakeTheCastOfTheDarkest)
{
    struct Case
    {
        const char* name;
        int channel;
        std::vector<Rgb> in;
        std::vector<Rgb> out;
    };
    const Case cases[] = {
        {"pure red becomes the darkest pixel's cast; grey and the darkest stay",
         0,
         {{255, 0, 0}, {10, 20, 30}, {128, 128, 128}},
         {{0, 10, 20}, {10, 20, 30}, {128, 128, 128}}},
        // Rest 200 * 0.587 = 117.4, ratio 76.2 / 117.4 = 0.65: level 117.4 / 2 / 0.299 = 196; the blue
        // cast of 250 goes past white and stays white.
        {"sums past white stay white", 0, {{255, 200, 0}, {0, 0, 250}}, {{196, 196, 255}, {0, 0, 250}}},
        {"blue selected", 2, {{0, 0, 200}, {0, 0, 0}, {200, 0, 0}}, {{0, 0, 0}, {0, 0, 0}, {200, 0, 0}}},
        // Green outweighs the other two even in grey (0.587 / 0.413 = 1.42): grey 10 takes level 4.
        {"green selected", 1, {{40, 250, 40}, {10, 10, 10}}, {{14, 14, 14}, {4, 4, 4}}},
    };
    for (const Case& c : cases) {
        for (const int format : {PIX_FMT_RGB24, PIX_FMT_BGR24, PIX_FMT_RGBA, PIX_FMT_RGB0, PIX_FMT_BGRA,
                                 PIX_FMT_BGR0, PIX_FMT_ARGB, PIX_FMT_0RGB, PIX_FMT_ABGR, PIX_FMT_0BGR}) {
            const SP<IDataVideo> frame = Row(format, c.in);
            const SP<IDataVideo> result = ReduceColours(Reduce(c.channel), frame);
            ASSERT_EQ(result->GetPixelFormat(), format);
            EXPECT_EQ(Samples(*result, 0), Samples(*Row(format, c.out), 0))
                << c.name << ", format " << format;
            EXPECT_EQ(Samples(*frame, 0), Samples(*Row(format, c.in), 0)) << "the incoming frame was written";
        }
    }
}

TEST(ColorReduceTest, AChannelOutsideTheThreeFailsBeforeTouchingTheFrame)
{
    for (const int format : {PIX_FMT_BGR24, PIX_FMT_YUV420P}) {
        const SP<IDataVideo> frame = MakeFrame(
            format, 4, 2, [](int, std::uint32_t x, std::uint32_t) { return static_cast<int>(x) * 50; });
        const auto before = AllSamples(*frame);
        SP<IOneInputEffectVideo> effect = CreateColorReduce(Effects(), Frames());
        effect->SetSettings(Reduce(3));
        SP<IDataVideo> reference = frame;
        try {
            effect->Process(reference);
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(FirstLine(e), "logic error");
        }
        EXPECT_EQ(reference, frame);
        EXPECT_EQ(AllSamples(*frame), before);
        EXPECT_EQ(ProcessedCount(*effect), 0u);
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
