#include <Testing/RecordingEffects.h>
#include "ColourEffectsTestSupport.h"

#include <ImageFx/Effects/ReplaceChroma.h>

#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/StudioYuv.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Sub-effects in the order they are made (the colour-space layer's back converter first).
constexpr int CHROMA_BALANCE = 1;
constexpr int DOWNSCALER = 2;
constexpr int UPSCALER = 3;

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

// The colour replacement as a chain of the runtime's effects, frame by frame: mask on a copy of at most
// 512 pixels a side, bicubic upscale, a layer of the colour with the mask as alpha blended over the frame,
// the frame's luma through planar YUV, the brightness match on the
// result back in a packed format, and back to the frame's format.
class ChainedReplacement
{
public:
    explicit ChainedReplacement(const SettingsEffectReplaceChroma& settings) : m_settings(settings) {}

    SP<IDataVideo> Run(const SP<IDataVideo>& frame) const
    {
        const SettingsEffectReplaceChroma& s = m_settings;
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        SettingsResizer resize;
        resize.Mode = SettingsResizer::MODE_SIZE;
        resize.Fit = SettingsResizer::FIT_EXACT;
        resize.Width = static_cast<int>(std::min<std::uint32_t>(info.width, 512));
        resize.Height = static_cast<int>(std::min<std::uint32_t>(info.height, 512));
        resize.ExactWidth = true;
        resize.ExactHeight = true;
        resize.Method = SettingsResizer::METHOD_BICUBIC;
        SP<IDataVideo> small = frame;
        One(SettingsResizer::CLASS_ID, resize)->Process(small);

        const ChromaKeyMask keyMask(s);
        SP<IDataVideo> mask = Frames()->CreateDataVideo(PIX_FMT_GRAY8, small->GetFrameInfo());
        const Conf::FrameInfo& smallInfo = *small->GetFrameInfo();
        for (std::uint32_t y = 0; y < smallInfo.height; ++y) {
            for (std::uint32_t x = 0; x < smallInfo.width; ++x) {
                const std::vector<int> p = PixelAt(*small, x, y);
                *mask->GetPlane(0).GetOffsetPtr(x, y) = keyMask.MaskOf(Decode(frame->GetPixelFormat(), p));
            }
        }
        resize.Width = static_cast<int>(info.width);
        resize.Height = static_cast<int>(info.height);
        One(SettingsResizer::CLASS_ID, resize)->Process(mask);

        SP<IDataVideo> layer = Frames()->CreateDataVideo(frame->GetPixelFormat(), frame->GetFrameInfo());
        layer->Fill(s.ReplacementColor);
        Two(SettingsEffectAlphaInserter::CLASS_ID, SettingsEffectAlphaInserter())->Process(layer, mask);
        SP<IDataVideo> result = frame->Clone(IDataVideo::CopyDataCompact);
        Two(SettingsEffectImageBlender::CLASS_ID, SettingsEffectImageBlender(0, 0, s.BlendOpacity))
            ->Process(result, layer);
        if (!s.KeepLuma)
            return result;

        SP<IDataVideo> copy = frame->Clone(IDataVideo::CopyData);
        copy = Convert(copy, {PIX_FMT_YUVA444P});
        result = Convert(result, {PIX_FMT_YUVA444P});
        CopyPlane(static_cast<const IDataVideo&>(*copy).GetPlane(0), result->GetPlane(0));
        if (s.MatchBrightness) {
            result = Convert(result, {PIX_FMT_RGBA, PIX_FMT_BGRA, PIX_FMT_ARGB, PIX_FMT_ABGR});
            const auto x = static_cast<std::uint32_t>(std::clamp<long long>(s.SampleX, 0, info.width - 1LL));
            const auto y = static_cast<std::uint32_t>(std::clamp<long long>(s.SampleY, 0, info.height - 1LL));
            const Color sample = Decode(result->GetPixelFormat(), PixelAt(*result, x, y));
            SettingsEffectColorBalance balance;
            balance.GammaWeight = 100;
            balance.Brightness = ((s.ReplacementColor.y() - sample.y()) * 200 + 51000) / 510 - 100;
            One(SettingsEffectColorBalance::CLASS_ID, balance)->Process(result);
        }
        return Convert(result, {frame->GetPixelFormat()});
    }

private:
    static Color Decode(int format, const std::vector<int>& bytes)
    {
        const std::uint32_t word =
            static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
            (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
        switch (format) {
            case PIX_FMT_RGBA:
                return Color::FromRGBA(word);
            case PIX_FMT_ARGB:
                return Color::FromARGB(word);
            case PIX_FMT_ABGR:
                return Color::FromABGR(word);
            default:
                return Color::FromBGRA(word);
        }
    }

    static SP<IOneInputEffectVideo> One(const std::string& classId, const Settings& settings)
    {
        SP<IOneInputEffectVideo> effect =
            Effects()->CreateOneInputEffect(classId, ImplNames::DEFAULT, nullptr);
        effect->SetSettings(settings);
        return effect;
    }

    static SP<ITwoInputEffectVideo> Two(const std::string& classId, const Settings& settings)
    {
        SP<ITwoInputEffectVideo> effect =
            Effects()->CreateTwoInputEffect(classId, ImplNames::DEFAULT, nullptr);
        effect->SetSettings(settings);
        return effect;
    }

    SettingsEffectReplaceChroma m_settings;
};

// A photo-like frame: smooth colour ramps with noise, a patch near the key colour with soft edges, and
// pixels of every alpha in one corner.
SP<IDataVideo> VariedFrame(int format, std::uint32_t width, std::uint32_t height, const Color& key)
{
    std::mt19937 random(width * 7919u + height);
    std::uniform_int_distribution<int> noise(-12, 12);
    const int order[4][4] = {{0, 1, 2, 3}, {2, 1, 0, 3}, {1, 2, 3, 0}, {3, 2, 1, 0}};  // r, g, b, a positions
    const int* at = format == PIX_FMT_RGBA   ? order[0]
                    : format == PIX_FMT_BGRA ? order[1]
                    : format == PIX_FMT_ARGB ? order[2]
                                             : order[3];
    return MakePacked(format, width, height, [&](std::uint32_t x, std::uint32_t y) {
        const double cx = static_cast<double>(x) / width - 0.5;
        const double cy = static_cast<double>(y) / height - 0.5;
        const bool patch = cx * cx + cy * cy < 0.04 + 0.01 * std::sin(x * 0.3);
        int rgba[4] = {static_cast<int>(x * 255 / width), static_cast<int>(y * 255 / height),
                       static_cast<int>((x + y) * 97 % 256), 255};
        if (patch) {
            rgba[0] = key.r;
            rgba[1] = key.g;
            rgba[2] = key.b;
        }
        for (int c = 0; c < 3; ++c)
            rgba[c] = std::clamp(rgba[c] + noise(random), 0, 255);
        if (x < 16 && y < 16)
            rgba[3] = static_cast<int>((x * 16 + y) % 256);
        std::vector<int> bytes(4);
        for (int c = 0; c < 4; ++c)
            bytes[static_cast<std::size_t>(at[c])] = rgba[c];
        return bytes;
    });
}

// The effect gives, within one level per byte, what the chain of the runtime's effects gives: over
// colours, masks, formats, frames larger and smaller than the measured mask, with and without the luma.
TEST(ReplaceChromaTest, MatchesTheChainOfRuntimeEffects)
{
    struct Case
    {
        int format;
        std::uint32_t width, height;
        Color replacement, key;
        int opacity, maskHigh, maskLow;
        double inner, outer;
        bool keepLuma, matchBrightness;
    };
    const Color teal(20, 160, 150), orange(240, 130, 20), grey(128, 128, 128);
    const std::vector<Case> cases = {
        {PIX_FMT_BGRA, 700, 90, teal, orange, 255, 255, 0, 0.0, 1.0, true, false},
        {PIX_FMT_BGRA, 700, 90, teal, orange, 255, 255, 0, 0.0, 0.5, true, false},
        {PIX_FMT_BGRA, 700, 90, Color(250, 250, 250), grey, 180, 230, 20, 0.1, 0.4, true, false},
        {PIX_FMT_RGBA, 90, 600, orange, teal, 200, 255, 0, 0.2, 0.6, false, false},
        {PIX_FMT_ARGB, 37, 23, Color(0, 0, 0), Color(10, 250, 10), 255, 255, 0, 0.0, 1.0, true, false},
        {PIX_FMT_ABGR, 530, 520, teal, grey, 255, 200, 60, 0.3, 0.3, true, false},
        {PIX_FMT_BGRA, 640, 48, orange, orange, 255, 255, 0, 0.0, 0.5, true, true},
    };
    for (const Case& c : cases) {
        SettingsEffectReplaceChroma settings = Replace(c.replacement, c.key);
        settings.BlendOpacity = static_cast<std::uint8_t>(c.opacity);
        settings.MaskHigh = static_cast<std::uint8_t>(c.maskHigh);
        settings.MaskLow = static_cast<std::uint8_t>(c.maskLow);
        settings.InnerRadius = c.inner;
        settings.OuterRadius = c.outer;
        settings.KeepLuma = c.keepLuma;
        settings.MatchBrightness = c.matchBrightness;
        settings.SampleX = static_cast<int>(c.width / 8);
        settings.SampleY = static_cast<int>(c.height / 2);
        const SP<IDataVideo> input = VariedFrame(c.format, c.width, c.height, c.key);
        const SP<IDataVideo> expected = ChainedReplacement(settings).Run(input);
        const SP<IDataVideo> actual = RunOnce(&CreateReplaceChroma, settings, input);
        ASSERT_EQ(actual->GetPixelFormat(), c.format);
        const std::vector<std::uint8_t> want = Samples(*expected, 0);
        const std::vector<std::uint8_t> got = Samples(*actual, 0);
        ASSERT_EQ(got.size(), want.size());
        int worst = 0;
        std::size_t where = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const int difference = std::abs(got[i] - want[i]);
            if (difference > worst) {
                worst = difference;
                where = i;
            }
        }
        EXPECT_LE(worst, 1) << "format " << c.format << " " << c.width << "x" << c.height << ", byte "
                            << where << " of row " << where / (4 * c.width);
    }
}

// Frames shrunk by more than half on both sides: the copy the mask is measured on is averaged by area
// as the resizer averages it (also where one side or both shrink by a whole number), so the result stays
// within one level of the chain of the runtime's effects.
TEST(ReplaceChromaTest, LargeFramesMatchTheChainOfRuntimeEffects)
{
    struct Case
    {
        int format;
        std::uint32_t width, height;
        double inner, outer;
        bool matchBrightness;
    };
    const Color teal(20, 160, 150), orange(240, 130, 20);
    const std::vector<Case> cases = {
        {PIX_FMT_BGRA, 1100, 1040, 0.0, 0.5, false}, {PIX_FMT_RGBA, 1030, 1500, 0.3, 0.3, true},
        {PIX_FMT_BGRA, 1536, 1024, 0.1, 0.4, true},  {PIX_FMT_BGRA, 1024, 1100, 0.0, 1.0, false},
        {PIX_FMT_ABGR, 2100, 1030, 0.2, 0.6, false},
    };
    for (const Case& c : cases) {
        SettingsEffectReplaceChroma settings = Replace(teal, orange);
        settings.InnerRadius = c.inner;
        settings.OuterRadius = c.outer;
        settings.MatchBrightness = c.matchBrightness;
        settings.SampleX = static_cast<int>(c.width / 2);
        settings.SampleY = static_cast<int>(c.height / 2);
        const SP<IDataVideo> input = VariedFrame(c.format, c.width, c.height, orange);
        const SP<IDataVideo> expected = ChainedReplacement(settings).Run(input);
        const SP<IDataVideo> actual = RunOnce(&CreateReplaceChroma, settings, input);
        ASSERT_EQ(actual->GetPixelFormat(), c.format);
        const std::vector<std::uint8_t> want = Samples(*expected, 0);
        const std::vector<std::uint8_t> got = Samples(*actual, 0);
        ASSERT_EQ(got.size(), want.size());
        int worst = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::abs(got[i] - want[i]));
        EXPECT_LE(worst, 1) << "format " << c.format << " " << c.width << "x" << c.height;
    }
}

// The bytes the effect gives over a table of colours, formats, opacities and options, on frames whose
// mask copy is averaged by area here (the larger ones) and by the resizer, held by their FNV-1a digests:
// faster kernels must give exactly these.
TEST(ReplaceChromaTest, KeepsItsBytesOverATableOfColours)
{
    struct Case
    {
        int format;
        std::uint32_t width, height;
        Color replacement, key;
        int opacity;
        bool keepLuma, matchBrightness;
        std::uint64_t digest;
    };
    const Color teal(20, 160, 150), orange(240, 130, 20), grey(128, 128, 128), white(250, 250, 250);
    const std::vector<Case> cases = {
        {PIX_FMT_BGRA, 1100, 1040, teal, orange, 255, true, false, 4138639639809770627ull},
        {PIX_FMT_BGRA, 1100, 1040, white, grey, 180, true, true, 2967039152695492650ull},
        {PIX_FMT_RGBA, 1030, 1500, orange, teal, 200, false, false, 1257639826053732305ull},
        {PIX_FMT_ARGB, 1536, 1024, Color(0, 0, 0), Color(10, 250, 10), 255, true, false,
         7852661657914351356ull},
        {PIX_FMT_ABGR, 2100, 1030, teal, grey, 90, false, false, 10120614441067334801ull},
        {PIX_FMT_BGRA, 700, 90, orange, orange, 255, true, true, 1706255993250058224ull},
        {PIX_FMT_RGBA, 530, 520, Color(200, 30, 220), teal, 255, true, false, 13694551318174343632ull},
        // Six to ten rows of the frame to a row of the mask copy.
        {PIX_FMT_BGRA, 1100, 2900, orange, teal, 230, true, true, 12809403581777554681ull},
        {PIX_FMT_RGBA, 1100, 4400, teal, orange, 255, false, false, 7477398748492624379ull},
    };
    for (const Case& c : cases) {
        SettingsEffectReplaceChroma settings = Replace(c.replacement, c.key);
        settings.BlendOpacity = static_cast<std::uint8_t>(c.opacity);
        settings.OuterRadius = 0.5;
        settings.KeepLuma = c.keepLuma;
        settings.MatchBrightness = c.matchBrightness;
        settings.SampleX = static_cast<int>(c.width / 3);
        settings.SampleY = static_cast<int>(c.height / 2);
        const SP<IDataVideo> actual =
            RunOnce(&CreateReplaceChroma, settings, VariedFrame(c.format, c.width, c.height, c.key));
        std::uint64_t digest = 14695981039346656037ull;
        for (const std::uint8_t byte : Samples(*actual, 0))
            digest = (digest ^ byte) * 1099511628211ull;
        EXPECT_EQ(digest, c.digest) << "format " << c.format << " " << c.width << "x" << c.height;
    }
}

// The colour laid over one pixel as the effect has always laid it, kept here as the plain reference:
// opaque pixels weighed in single precision (the difference to the layer's colour times opacity * mask /
// 255^2, rounded to nearest), others composited in double precision; keeping luma, the frame's own luma
// with the chroma of the composite. rgba and the result are red, green, blue, alpha.
std::array<int, 4> LaidPixel(const std::array<int, 4>& rgba, const Color& colour, int opacity, int mask,
                             bool keepLuma)
{
    constexpr int full = 255 * 255;
    const int weight = opacity * mask;
    const int layer[3] = {colour.r, colour.g, colour.b};
    std::array<int, 4> laid = rgba;
    if (weight != 0 && rgba[3] == 255) {
        const float share = static_cast<float>(weight) * (1.f / full);
        for (int k = 0; k < 3; ++k)
            laid[static_cast<std::size_t>(k)] += static_cast<int>(
                std::nearbyint(static_cast<float>(layer[k] - rgba[static_cast<std::size_t>(k)]) * share));
    } else if (weight != 0) {
        const double w = static_cast<double>(weight) / full;
        const double below = rgba[3] / 255.0 * (1.0 - w);
        const double alpha = w + below;
        const auto rounded = [](double v) {
            return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
        };
        for (int k = 0; k < 3; ++k)
            laid[static_cast<std::size_t>(k)] =
                rounded((layer[k] * w + rgba[static_cast<std::size_t>(k)] * below) / alpha);
        laid[3] = rounded(alpha * 255.0);
    }
    if (!keepLuma)
        return laid;
    const int y = StudioYuv::Luma(rgba[0], rgba[1], rgba[2]);
    const int u = StudioYuv::ChromaU(laid[0], laid[1], laid[2]);
    const int v = StudioYuv::ChromaV(laid[0], laid[1], laid[2]);
    std::uint8_t r, g, b;
    StudioYuv::ToRgb(y, u, v, r, g, b);
    return {r, g, b, StudioYuv::AlphaThroughYuv(laid[3])};
}

// Every mask value over a table of colours, opaque (done by vectors of pixels) and not: with both radii
// at one level and the frame as large as the measured mask copy, every pixel takes the mask value set as
// MaskHigh and MaskLow, and the effect lays the colour exactly as the reference above does.
TEST(ReplaceChromaTest, LaysTheColourAsItAlwaysHasForEveryMaskValue)
{
    constexpr std::uint32_t width = 67, height = 20;  // two vectors and a rest in each row
    std::mt19937 random(44);
    std::uniform_int_distribution<int> byte(0, 255);
    const int extremes[] = {0, 1, 127, 128, 254, 255};
    std::vector<std::array<int, 4>> table(width * height);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t row = i / width;
        if (i < 216)  // every mix of the extremes first
            table[i] = {extremes[i % 6], extremes[i / 6 % 6], extremes[i / 36 % 6], 255};
        else
            table[i] = {byte(random), byte(random), byte(random), 255};
        if (row >= height - 3)  // the last rows with every alpha
            table[i][3] = static_cast<int>((i * 37) % 256);
    }
    // Positions of red, green, blue and alpha.
    const int order[4][4] = {{2, 1, 0, 3}, {1, 2, 3, 0}, {0, 1, 2, 3}, {3, 2, 1, 0}};
    const int formats[4] = {PIX_FMT_BGRA, PIX_FMT_ARGB, PIX_FMT_RGBA, PIX_FMT_ABGR};
    struct Case
    {
        Color colour;
        int opacity;
        bool keepLuma;
    };
    const std::vector<Case> cases = {{Color(20, 160, 150), 255, true},  {Color(20, 160, 150), 255, false},
                                     {Color(255, 255, 255), 255, true}, {Color(0, 0, 0), 255, false},
                                     {Color(240, 130, 20), 160, true},  {Color(200, 30, 220), 1, false}};
    for (int f = 0; f < 4; ++f) {
        const int* at = order[f];
        const SP<IDataVideo> input =
            MakePacked(formats[f], width, height, [&](std::uint32_t x, std::uint32_t y) {
                std::vector<int> bytes(4);
                for (int k = 0; k < 4; ++k)
                    bytes[static_cast<std::size_t>(at[k])] =
                        table[y * width + x][static_cast<std::size_t>(k)];
                return bytes;
            });
        for (const Case& c : cases) {
            const SP<IOneInputEffectVideo> effect = CreateReplaceChroma(Effects(), Frames());
            int worst = 0;
            for (int mask = 0; mask < 256; ++mask) {
                SettingsEffectReplaceChroma settings = Replace(c.colour, Color(90, 90, 90));
                settings.BlendOpacity = static_cast<std::uint8_t>(c.opacity);
                settings.MaskHigh = static_cast<std::uint8_t>(mask);
                settings.MaskLow = static_cast<std::uint8_t>(mask);
                settings.KeepLuma = c.keepLuma;
                effect->SetSettings(settings);
                SP<IDataVideo> frame = input;
                effect->Process(frame);
                const std::vector<std::uint8_t> got = Samples(*frame, 0);
                for (std::size_t i = 0; i < table.size(); ++i) {
                    const std::array<int, 4> want =
                        LaidPixel(table[i], c.colour, c.opacity, mask, c.keepLuma);
                    for (int k = 0; k < 4; ++k)
                        worst = std::max(worst, std::abs(got[i * 4 + static_cast<std::size_t>(at[k])] -
                                                         want[static_cast<std::size_t>(k)]));
                }
            }
            EXPECT_EQ(worst, 0) << "format " << formats[f] << ", colour " << int{c.colour.r} << " "
                                << int{c.colour.g} << " " << int{c.colour.b} << ", opacity " << c.opacity
                                << (c.keepLuma ? ", luma kept" : "");
        }
    }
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
