/*
 * Checks the colour reduction effect in three ways: small rows of hand-worked colours in ten
 * packed byte orders, a large generated picture compared with a plain reimplementation, and a
 * channel number that must be refused. Colours are kept as red, green, blue triples and turned
 * into a format's bytes only when a picture is made, so source and expected result go through the
 * same path. ReferenceReduce needs two passes, because the darkest pixel of the whole picture must
 * be known before the first pixel can be changed.
 */
#include "ColourEffectsTestSupport.h"

#include <ImageFx/Effects/ColorReduce.h>

#include <PictureParams/SettingsEffectColorReduce.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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
    // RatioThreshold keeps its default, and the table of cases depends on it: with red selected,
    // grey has the ratio 0.299 / 0.701 = 0.43 and must stay, while 0.65 must be reduced.
    SettingsEffectColorReduce settings;
    settings.Channel = channel;
    return settings;
}

SP<IDataVideo> ReduceColours(const SettingsEffectColorReduce& settings, SP<IDataVideo> frame)
{
    // Only the handle is moved. The caller's own handle still refers to the same picture, which
    // lets a test look at the source pixels after the run.
    return RunOnce(&CreateColorReduce, settings, std::move(frame));
}

// The bytes of a colour (red, green, blue) in a packed format, alpha or filler 99.
std::vector<int> InFormat(int format, const Rgb& rgb)
{
    // The 99 stands in the fourth byte of source and expected pixels alike, so comparing whole
    // rows also proves that alpha or filler comes through unchanged.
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
            // The formats must agree first, since the byte comparison below means nothing between
            // two different byte orders.
            ASSERT_EQ(result->GetPixelFormat(), format);
            EXPECT_EQ(Samples(*result, 0), Samples(*Row(format, c.out), 0))
                << c.name << ", format " << format;
            EXPECT_EQ(Samples(*frame, 0), Samples(*Row(format, c.in), 0)) << "the incoming frame was written";
        }
    }
}

// The effect's reduction written plainly, pixel by pixel in doubles, on red, green, blue triples.
std::vector<Rgb> ReferenceReduce(const std::vector<Rgb>& in, int channel, double ratioThreshold)
{
    const double weight[3] = {0.299, 0.587, 0.114};
    // Each row puts the selected channel first and the other two after it, so a, b and c below can
    // be used without a case for each channel.
    const int orders[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}};
    const int a = orders[channel][0];
    const int b = orders[channel][1];
    const int c = orders[channel][2];
    const double wa = weight[a];
    const double wb = weight[b];
    const double wc = weight[c];
    Rgb dark(3, 0);
    double darkest = std::numeric_limits<double>::max();
    for (const Rgb& p : in) {
        const double value = p[a] * wa + p[b] * wb + p[c] * wc;
        // The strict comparison keeps the first of several equally dark pixels. Their casts may
        // differ, so the choice can show in the result.
        if (value < darkest) {
            darkest = value;
            dark = p;
        }
    }
    // Taking away the smallest component leaves only the cast: (10, 20, 30) gives (0, 10, 20). No
    // part is negative, so the sums below need an upper bound only.
    const int m = std::min({dark[a], dark[b], dark[c]});
    // The ratio is held against half the setting: at 0.4 the limit is 0.2 and grey with red
    // selected (0.43) is reduced, at 1.0 the limit is 0.5 and it stays.
    const double limit = ratioThreshold * 0.5;
    std::vector<Rgb> out = in;
    for (Rgb& p : out) {
        const double rest = p[b] * wb + p[c] * wc;
        // With both other channels at 0 there is nothing to divide by; such a pixel counts as
        // dominated as soon as the selected channel is above 0, and black is left alone.
        const bool reduce = rest > 0 ? p[a] * wa / rest > limit : p[a] > 0;
        if (!reduce)
            continue;
        // The level gives the selected channel half the weighted sum of the others. It can pass
        // 255: white with red selected gives 178.8 / 2 / 0.299 = 299, which is held to 255 before
        // the cast is added.
        const int level = static_cast<int>(std::clamp(std::round(rest * 0.5 / wa), 0.0, 255.0));
        p[a] = std::min(level + dark[a] - m, 255);
        p[b] = std::min(level + dark[b] - m, 255);
        p[c] = std::min(level + dark[c] - m, 255);
    }
    return out;
}

// A frame large enough to be cut into bands gives, for every channel and threshold, what the plain
// reduction gives: the darkest pixel found across bands (it lies in a late band), and ratios on either
// side of the threshold.
TEST(ColorReduceTest, LargeFramesMatchThePlainReduction)
{
    constexpr std::uint32_t WIDTH = 384;
    constexpr std::uint32_t HEIGHT = 300;
    std::vector<Rgb> colours;
    std::uint32_t seed = 12345;
    for (std::uint32_t i = 0; i < WIDTH * HEIGHT; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence of colours is the same on every
        // run.
        seed = seed * 1664525u + 1013904223u;
        if (i % 3 == 0)  // a grid of every kind of colour, also ratios near the thresholds
            colours.push_back({static_cast<int>(i * 7 % 256), static_cast<int>(i / 256 % 256),
                               static_cast<int>(i * 13 / 7 % 256)});
        else
            colours.push_back({static_cast<int>(seed >> 24), static_cast<int>((seed >> 16) & 0xff),
                               static_cast<int>((seed >> 8) & 0xff) | 3});
    }
    colours[WIDTH * (HEIGHT - 20) + 5] = {1, 2, 0};
    for (const int channel : {0, 1, 2}) {
        for (const double threshold : {0.4, 1.0, 1.37, 2.0, 3.3}) {
            SettingsEffectColorReduce settings = Reduce(channel);
            settings.RatioThreshold = threshold;
            const std::vector<Rgb> expected = ReferenceReduce(colours, channel, threshold);
            for (const int format : {PIX_FMT_BGRA, PIX_FMT_RGB24}) {
                // The inner lambda refers to the vector instead of copying it, so it must be given
                // one that outlives the call, as colours and expected do, and not a temporary.
                const auto colourAt = [&](const std::vector<Rgb>& from) {
                    return [&](std::uint32_t x, std::uint32_t y) {
                        return InFormat(format, from[std::size_t{y} * WIDTH + x]);
                    };
                };
                const SP<IDataVideo> result =
                    ReduceColours(settings, MakePacked(format, WIDTH, HEIGHT, colourAt(colours)));
                EXPECT_EQ(Samples(*result, 0),
                          Samples(*MakePacked(format, WIDTH, HEIGHT, colourAt(expected)), 0))
                    << "channel " << channel << ", threshold " << threshold << ", format " << format;
            }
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
        // This stands outside the try block: the settings must be accepted here, and the channel
        // is refused only when a frame is processed.
        effect->SetSettings(Reduce(3));
        // Process takes the handle by reference and may replace it. Comparing this second handle
        // with frame shows that no converted or new picture was put in its place, for the YUV
        // frame too.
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
