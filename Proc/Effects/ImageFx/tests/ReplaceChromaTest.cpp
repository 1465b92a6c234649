#include <Testing/RecordingEffects.h>
#include "ColourEffectsTestSupport.h"

#include <ImageFx/Effects/ReplaceChroma.h>

#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <gtest/gtest.h>

#include <cmath>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Sub-effects in the order they are made (the colour-space layer's back converter first).
constexpr int CHROMA_BALANCE = 4;
constexpr int DOWNSCALER = 5;
constexpr int UPSCALER = 6;

SettingsEffectReplaceChroma Replace(const Color& replacement, const Color& key)
{
    return SettingsEffectReplaceChroma(replacement, key);
}

SP<IDataVideo> Uniform(int format, std::uint32_t width, std::uint32_t height, const Color& c)
{
    return MakePacked(format, width, height, [&](std::uint32_t, std::uint32_t) {
        return std::vector<int>{c.b, c.g, c.r, c.a};
    });
}

TEST(ReplaceChromaTest, MaskFallsOffWithTheColourDistance)
{
    const ChromaKeyMask mask(Replace(Color::White(0), Color::Black(0)));
    EXPECT_NEAR(mask.GetLargestDistance(), 255 * std::sqrt(3.0), 1e-9);
    EXPECT_EQ(mask.MaskOf(Color(0, 0, 0)), 255);
    EXPECT_EQ(mask.Falloff(mask.GetLargestDistance() / 2), 127);
    EXPECT_EQ(mask.MaskOf(Color(255, 255, 255)), 0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(mask.GetLevels()[static_cast<std::size_t>(i)], i);

    // A key in the middle of the cube still measures to its farthest corner.
    EXPECT_NEAR(ChromaKeyMask(Replace(Color(), Color(128, 128, 128))).GetLargestDistance(),
                128 * std::sqrt(3.0), 1e-9);
}

// The level table maps the falloff between the radii onto MaskHigh .. MaskLow; radii at one falloff make
// a step there instead of a division by zero.
TEST(ReplaceChromaTest, LevelTableSpansTheRadii)
{
    struct Case
    {
        double inner, outer;
        int maskHigh, maskLow;
        std::vector<std::pair<int, int>> levels;  // falloff -> mask
    };
    // f(0.25 D) = 215, f(0.75 D) = 39, f(0.5 D) = 127.
    const std::vector<Case> cases = {
        {0.25, 0.75, 200, 50, {{0, 50}, {39, 50}, {135, 131}, {215, 200}, {255, 200}}},
        {0.25, 0.75, 50, 200, {{0, 200}, {39, 200}, {135, 119}, {215, 50}, {255, 50}}},
        {0.5, 0.5, 220, 30, {{0, 30}, {126, 30}, {127, 220}, {255, 220}}},
    };
    for (const Case& c : cases) {
        SettingsEffectReplaceChroma settings = Replace(Color(), Color(0, 0, 0));
        settings.InnerRadius = c.inner;
        settings.OuterRadius = c.outer;
        settings.MaskHigh = static_cast<std::uint8_t>(c.maskHigh);
        settings.MaskLow = static_cast<std::uint8_t>(c.maskLow);
        const ChromaKeyMask mask(settings);
        for (const auto& [falloff, level] : c.levels)
            EXPECT_EQ(mask.GetLevels()[static_cast<std::size_t>(falloff)], level)
                << c.inner << " " << c.outer << " falloff " << falloff;
    }
}

TEST(ReplaceChromaTest, ZeroOpacityLeavesTheFrame)
{
    SettingsEffectReplaceChroma settings = Replace(Color(200, 0, 0), Color(0, 0, 0));
    settings.BlendOpacity = 0;
    const SP<IDataVideo> input = Uniform(PIX_FMT_BGRA, 8, 6, Color(10, 20, 30));
    std::uint64_t count = 1;
    const SP<IDataVideo> out = RunOnce(&CreateReplaceChroma, settings, input, &count);
    EXPECT_EQ(out.get(), input.get());
    EXPECT_EQ(count, 0u);
}

// Without the colour distance the whole frame takes the replacement colour; with KeepLuma a grey ramp
// becomes a ramp of that hue. Switching the distance off again after it was on recolours the whole frame.
TEST(ReplaceChromaTest, WithoutDistanceTheWholeFrameIsRecoloured)
{
    const Color red(200, 40, 40);
    SettingsEffectReplaceChroma flat = Replace(red, Color(0, 0, 0));
    flat.UseColorDistance = false;
    flat.KeepLuma = false;
    const SP<IDataVideo> ramp = MakePacked(PIX_FMT_BGRA, 64, 4, [](std::uint32_t x, std::uint32_t) {
        const int v = static_cast<int>(x * 4);
        return std::vector<int>{v, v, v, 255};
    });
    SP<IDataVideo> out = RunOnce(&CreateReplaceChroma, flat, ramp);
    for (std::uint32_t x = 0; x < 64; x += 9)
        EXPECT_EQ(PixelAt(*out, x, 2), (std::vector<int>{40, 40, 200, 255}));

    SettingsEffectReplaceChroma keep = flat;
    keep.KeepLuma = true;
    out = RunOnce(&CreateReplaceChroma, keep, ramp);
    ASSERT_EQ(out->GetPixelFormat(), PIX_FMT_BGRA);
    int previousLuma = -1;
    for (std::uint32_t x = 8; x < 56; x += 8) {
        const std::vector<int> p = PixelAt(*out, x, 1);
        const Color c(static_cast<std::uint8_t>(p[2]), static_cast<std::uint8_t>(p[1]),
                      static_cast<std::uint8_t>(p[0]));
        EXPECT_GT(c.r, c.g + 10) << x;
        EXPECT_NEAR(c.g, c.b, 3) << x;
        EXPECT_GT(c.y(), previousLuma) << x;
        previousLuma = c.y();
    }

    SP<IOneInputEffectVideo> effect = CreateReplaceChroma(Effects(), Frames());
    SettingsEffectReplaceChroma keyed = flat;
    keyed.UseColorDistance = true;
    keyed.KeyColor = Color(0, 0, 255);  // far from every grey: the ramp mostly stays
    effect->SetSettings(keyed);
    effect->SetSettings(flat);
    SP<IDataVideo> frame = ramp;
    effect->Process(frame);
    EXPECT_EQ(PixelAt(*frame, 0, 0), (std::vector<int>{40, 40, 200, 255}));
    EXPECT_EQ(PixelAt(*frame, 63, 3), (std::vector<int>{40, 40, 200, 255}));
}

// The mask is measured at most 512 pixels a side (each side on its own) and scaled back; the resizers
// are set up again only for a frame of another size.
TEST(ReplaceChromaTest, MaskSizeIsCappedAndResizersFollowTheFrameSize)
{
    SP<RecordingFactory> factory(new RecordingFactory(Effects()));
    const SP<IOneInputEffectVideo> effect = CreateReplaceChroma(factory, Frames());
    SettingsEffectReplaceChroma settings = Replace(Color(250, 0, 0), Color(0, 0, 0));
    settings.KeepLuma = false;
    effect->SetSettings(settings);
    const Journal& journal = factory->GetJournal();
    struct Case
    {
        std::uint32_t width, height;
        int maskWidth, maskHeight;
        std::size_t configured;
    };
    for (const Case& c : {Case{600, 40, 512, 40, 1}, Case{600, 40, 512, 40, 1}, Case{100, 700, 100, 512, 2},
                          Case{30, 20, 30, 20, 3}}) {
        SP<IDataVideo> frame = Uniform(PIX_FMT_BGRA, c.width, c.height, Color(0, 0, 0));
        effect->Process(frame);
        EXPECT_EQ(frame->GetFrameInfo()->width, c.width);
        const auto down = journal.SettingsOf<SettingsResizer>(DOWNSCALER);
        const auto up = journal.SettingsOf<SettingsResizer>(UPSCALER);
        ASSERT_EQ(down.size(), c.configured);
        ASSERT_EQ(up.size(), c.configured);
        EXPECT_EQ(down.back()->Width, c.maskWidth);
        EXPECT_EQ(down.back()->Height, c.maskHeight);
        EXPECT_EQ(up.back()->Width, static_cast<int>(c.width));
        EXPECT_EQ(up.back()->Height, static_cast<int>(c.height));
        // A black frame keyed on black is fully replaced.
        EXPECT_EQ(PixelAt(*frame, c.width / 2, c.height / 2)[2], 250);
    }
}

// The brightness correction follows the luma difference between the replacement colour and the result
// at the sample point (kept inside the frame): -255 .. 255 gives -100 .. 100.
TEST(ReplaceChromaTest, MatchBrightnessFollowsTheSampleLuma)
{
    struct Case
    {
        Color frame, replacement;
        int sampleX, sampleY;
        int brightness;
    };
    for (const Case& c : {Case{Color(0, 0, 0), Color(255, 255, 255), 3, 2, 100},
                          Case{Color(255, 255, 255), Color(0, 0, 0), 3, 2, -100},
                          Case{Color(0, 0, 0), Color(0, 0, 0), 3, 2, 0},
                          Case{Color(0, 0, 0), Color(255, 255, 255), 5000, -7, 100}}) {
        SP<RecordingFactory> factory(new RecordingFactory(Effects()));
        const SP<IOneInputEffectVideo> effect = CreateReplaceChroma(factory, Frames());
        SettingsEffectReplaceChroma settings = Replace(c.replacement, c.frame);
        settings.MatchBrightness = true;
        settings.SampleX = c.sampleX;
        settings.SampleY = c.sampleY;
        effect->SetSettings(settings);
        SP<IDataVideo> frame = Uniform(PIX_FMT_BGRA, 16, 12, c.frame);
        effect->Process(frame);
        const auto balance = factory->GetJournal().SettingsOf<SettingsEffectColorBalance>(CHROMA_BALANCE);
        ASSERT_EQ(balance.size(), 1u);
        EXPECT_EQ(balance[0]->Brightness, c.brightness);
        EXPECT_EQ(balance[0]->GammaWeight, 100);
        EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_BGRA);
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
