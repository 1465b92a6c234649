#include <Testing/RecordingEffects.h>
#include "ColourEffectsTestSupport.h"

#include <ImageFx/Effects/DetailsEnhance.h>

#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectDetailsEnhance.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Sub-effects in the order the effect makes them.
constexpr int BLENDER = 0;
constexpr int EQUALIZER = 1;
constexpr int BALANCE = 2;
constexpr int BACK_CONVERTER = 3;
constexpr int WORK_CONVERTER = 4;
constexpr int ALPHA_PATH = 5;  // the extractor or the inserter, made with the first frame

struct DetailsFixture
{
    SP<RecordingFactory> factory{new RecordingFactory(Effects())};
    SP<IOneInputEffectVideo> effect{CreateDetailsEnhance(factory, Frames())};
    Journal& journal = factory->GetJournal();

    void SetStrength(int strength)
    {
        SettingsEffectDetailsEnhance settings;
        settings.Strength = strength;
        effect->SetSettings(settings);
    }
};

SP<IDataVideo> Gradient(int format, std::uint32_t width = 40, std::uint32_t height = 24)
{
    return MakeFrame(format, width, height, [](int p, std::uint32_t x, std::uint32_t y) {
        return static_cast<int>((x * 6 + y * 3 + static_cast<std::uint32_t>(p) * 40) % 256);
    });
}

TEST(DetailsEnhanceTest, MidToneTablePeaksInTheMiddle)
{
    const std::array<std::uint8_t, 256> table = DetailsMidToneTable();
    const std::vector<std::pair<int, int>> cases = {{0, 0},     {1, 1},     {64, 127},  {127, 253},
                                                    {128, 255}, {129, 253}, {191, 129}, {255, 0}};
    for (const auto& [level, mask] : cases)
        EXPECT_EQ(table[static_cast<std::size_t>(level)], mask) << "level " << level;
}

// The strength sets the equaliser's clip limit and the colour balance's gamma; 0 leaves frames alone.
// The luma of one packed pixel, one byte at a time: BT.601 in 16-bit fixed point, a translucent pixel laid
// over black first.
std::uint8_t ExpectedLuma(const std::uint8_t* p, bool overBlack)
{
    unsigned b = p[0];
    unsigned g = p[1];
    unsigned r = p[2];
    if (overBlack && p[3] != 255) {
        b = (b * p[3] + 127) / 255;
        g = (g * p[3] + 127) / 255;
        r = (r * p[3] + 127) / 255;
    }
    return static_cast<std::uint8_t>((7471u * b + 38470u * g + 19595u * r + 32768u) >> 16);
}

// The luma row gives each pixel's own luma for whole vectors and the pixels left over, with translucent
// pixels among opaque ones, over every colour byte.
TEST(DetailsEnhanceTest, LumaRowMatchesEachPixel)
{
    struct Case
    {
        std::uint32_t bytes;
        bool overBlack;
        std::uint32_t width;
        int translucentEvery;  // 0: all opaque
    };
    const std::vector<Case> cases = {{3, false, 1, 0},   {3, false, 47, 0},   {3, false, 4096, 0},
                                     {4, false, 16, 0},  {4, false, 4099, 7}, {4, true, 15, 0},
                                     {4, true, 4096, 0}, {4, true, 4113, 3},  {4, true, 4096, 601}};
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(seed >> 24);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " bytes, over black " << c.overBlack << ", width "
                                        << c.width << ", translucent every " << c.translucentEvery);
        std::vector<std::uint8_t> pixels(std::size_t{c.width} * c.bytes);
        for (std::uint32_t x = 0; x < c.width; ++x) {
            for (std::uint32_t k = 0; k < 3; ++k)
                pixels[x * c.bytes + k] = next();
            if (c.bytes == 4) {
                const bool translucent = c.translucentEvery > 0 && x % c.translucentEvery == 0;
                pixels[x * 4 + 3] = translucent ? static_cast<std::uint8_t>(next() % 255) : 255;
            }
        }
        std::vector<std::uint8_t> luma(c.width);
        DetailsLumaRow(pixels.data(), c.bytes, c.overBlack, c.width, luma.data());
        for (std::uint32_t x = 0; x < c.width; ++x)
            ASSERT_EQ(int{luma[x]}, int{ExpectedLuma(&pixels[x * c.bytes], c.overBlack)}) << "pixel " << x;
    }
}

TEST(DetailsEnhanceTest, StrengthSetsTheSubEffects)
{
    struct Case
    {
        int strength;
        double clipLimit;
        int gamma;
    };
    for (const Case& c : {Case{40, 1.0, -6}, Case{100, 2.5, -15}, Case{-10, -0.25, 1}}) {
        SCOPED_TRACE(c.strength);
        DetailsFixture f;
        f.SetStrength(c.strength);
        const auto clahe = f.journal.SettingsOf<SettingsEffectCLAHE>(EQUALIZER);
        const auto balance = f.journal.SettingsOf<SettingsEffectColorBalance>(BALANCE);
        ASSERT_FALSE(clahe.empty());
        ASSERT_FALSE(balance.empty());
        EXPECT_NEAR(clahe.back()->ClipLimit, c.clipLimit, 1e-9);
        EXPECT_EQ(balance.back()->Gamma, c.gamma);
        EXPECT_EQ(balance.back()->GammaWeight, 100);
        EXPECT_EQ(balance.back()->Brightness, 0);
    }

    DetailsFixture f;
    SP<IDataVideo> frame = Gradient(PIX_FMT_BGR24);
    const IDataVideo* before = frame.get();
    f.effect->Process(frame);
    EXPECT_EQ(frame.get(), before);
    EXPECT_EQ(ProcessedCount(*f.effect), 0u);
    EXPECT_TRUE(f.journal.Of(JournalEntry::Process).empty());
}

// Formats with alpha take the mask as the copy's alpha, the others as its extra alpha planes; the
// caller's frame is never written and the result comes back in its format.
TEST(DetailsEnhanceTest, AlphaPathFollowsTheFormat)
{
    struct Case
    {
        int format;
        bool inserter;
    };
    for (const Case& c : {Case{PIX_FMT_BGRA, true}, Case{PIX_FMT_YUVA420P, true}, Case{PIX_FMT_BGR24, false},
                          Case{PIX_FMT_YUV420P, false}, Case{PIX_FMT_YUVJ444P, false}}) {
        SCOPED_TRACE(c.format);
        DetailsFixture f;
        f.SetStrength(60);
        const SP<IDataVideo> input = Gradient(c.format);
        const auto samples = AllSamples(*input);
        SP<IDataVideo> frame = input;
        f.effect->Process(frame);
        EXPECT_EQ(AllSamples(*input), samples);
        EXPECT_NE(frame.get(), input.get());
        EXPECT_EQ(frame->GetPixelFormat(), c.format);
        EXPECT_NE(AllSamples(*frame), samples);

        const auto made = f.journal.Of(
            c.inserter ? JournalEntry::CreateTwo : JournalEntry::CreateOne,
            c.inserter ? SettingsEffectAlphaInserter::CLASS_ID : SettingsEffectExtraAlphaExtractor::CLASS_ID);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made.front().effect, ALPHA_PATH);
        // A frame already in YUVJ444P is copied before the work converter sees it.
        if (c.format == PIX_FMT_YUVJ444P) {
            for (const JournalEntry& e : f.journal.CallsOf(WORK_CONVERTER, JournalEntry::Process))
                EXPECT_NE(e.frame, input.get());
        }
    }
}

// The back converter and the alpha path are set up again only when the format changes.
TEST(DetailsEnhanceTest, FormatChangesReconfigure)
{
    DetailsFixture f;
    f.SetStrength(50);
    for (const int format : {PIX_FMT_BGR24, PIX_FMT_BGR24, PIX_FMT_YUV420P}) {
        SP<IDataVideo> frame = Gradient(format);
        f.effect->Process(frame);
        EXPECT_EQ(frame->GetPixelFormat(), format);
        if (format == PIX_FMT_BGR24) {
            EXPECT_EQ(f.journal.SettingsOf<SettingsColorspaceConverter>(BACK_CONVERTER).size(), 1u);
            EXPECT_EQ(f.journal.SettingsOf<SettingsEffectExtraAlphaExtractor>(ALPHA_PATH).size(), 1u);
        }
    }
    const auto back = f.journal.SettingsOf<SettingsColorspaceConverter>(BACK_CONVERTER);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.back()->Formats, std::vector<int>{PIX_FMT_YUV420P});
    const auto extractor = f.journal.SettingsOf<SettingsEffectExtraAlphaExtractor>(ALPHA_PATH);
    ASSERT_EQ(extractor.size(), 2u);
    EXPECT_EQ(extractor.back()->Format, PIX_FMT_YUV420P);
    EXPECT_EQ(f.journal.SettingsOf<SettingsColorspaceConverter>(WORK_CONVERTER).front()->Formats,
              std::vector<int>{PIX_FMT_YUVJ444P});
    EXPECT_EQ(f.journal.CallsOf(BLENDER, JournalEntry::Process).size(), 3u);
}

// The enhancement as a chain of runtime effects on a full-range YUV 4:4:4 copy of the frame (luma
// equalised, gamma lifted, back in the frame's format, laid under the frame through the mid-tone mask):
// the reference packed blue-green-red frames are held to.
SP<IDataVideo> ThroughYuvCopy(const SP<IDataVideo>& frame, int strength)
{
    const auto one = [](const std::string& id) {
        return Effects()->CreateOneInputEffect(id, ImplNames::DEFAULT, nullptr);
    };
    const auto two = [](const std::string& id) {
        return Effects()->CreateTwoInputEffect(id, ImplNames::DEFAULT, nullptr);
    };
    const int format = frame->GetPixelFormat();
    SP<IDataVideo> work = Convert(frame, {PIX_FMT_YUVJ444P});
    SP<IDataVideo> mask = Frames()->CreateDataVideo(PIX_FMT_GRAY8, work->GetFrameInfo());
    CopyPlane(static_cast<const IDataVideo&>(*work).GetPlane(0), mask->GetPlane(0));
    SettingsEffectCLAHE clahe;
    clahe.ClipLimit = strength * 2.5 / 100;
    SP<IOneInputEffectVideo> equalizer = one(SettingsEffectCLAHE::CLASS_ID);
    equalizer->SetSettings(clahe);
    SP<IDataVideo> equalized = mask;
    equalizer->Process(equalized);
    CopyPlane(static_cast<const IDataVideo&>(*equalized).GetPlane(0), work->GetPlane(0));
    SettingsEffectColorBalance gamma;
    gamma.Gamma = -15 * strength / 100;
    gamma.GammaWeight = 100;
    SP<IOneInputEffectVideo> balance = one(SettingsEffectColorBalance::CLASS_ID);
    balance->SetSettings(gamma);
    balance->Process(work);
    const std::array<std::uint8_t, 256> midTones = DetailsMidToneTable();
    const Plane maskPlane = mask->GetPlane(0);
    for (std::uint32_t y = 0; y < maskPlane.rows; ++y)
        for (std::uint32_t x = 0; x < maskPlane.widthBytes; ++x)
            *maskPlane.GetOffsetPtr(x, y) = midTones[*maskPlane.GetOffsetPtr(x, y)];
    work = Convert(work, {format});

    SP<IDataVideo> original;
    if (format == PIX_FMT_BGRA) {
        original = frame->Clone(IDataVideo::CopyDataCompact);
        SP<ITwoInputEffectVideo> inserter = two(SettingsEffectAlphaInserter::CLASS_ID);
        inserter->SetSettings(SettingsEffectAlphaInserter());
        inserter->Process(original, mask);
    } else {
        original = frame->Clone(IDataVideo::ShareData);
        SP<IDataVideo> extra = mask;
        SP<IOneInputEffectVideo> extractor = one(SettingsEffectExtraAlphaExtractor::CLASS_ID);
        extractor->SetSettings(SettingsEffectExtraAlphaExtractor(format));
        extractor->Process(extra);
        original->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));
        original->SetExtraPlane(1, static_cast<const IDataVideo&>(*extra).GetPlane(0));
    }
    SP<ITwoInputEffectVideo> blender = two(SettingsEffectImageBlender::CLASS_ID);
    blender->SetSettings(SettingsEffectImageBlender(0, 0, 255, SettingsEffectImageBlender::BLEND_ALPHA_OVER));
    blender->Process(work, original);
    return work;
}

// Pictures for the comparison: a smooth gradient, blocks of saturated, dark and light colours, and a
// noisy texture; alpha is the alpha of packed four-byte pixels (255 opaque).
SP<IDataVideo> Picture(int kind, int format, int alpha)
{
    const std::vector<std::vector<int>> colours = {
        {0, 0, 0},     {255, 255, 255}, {255, 0, 0},  {0, 255, 0},     {0, 0, 255},   {250, 250, 5},
        {5, 128, 250}, {128, 128, 128}, {30, 20, 10}, {240, 230, 220}, {90, 160, 60}, {200, 40, 140}};
    return MakePacked(format, 96, 64, [&](std::uint32_t x, std::uint32_t y) {
        std::vector<int> bgr;
        if (kind == 0) {
            bgr = {static_cast<int>(x * 255 / 95), static_cast<int>(y * 255 / 63),
                   static_cast<int>((x + y) * 255 / 158)};
        } else if (kind == 1) {
            bgr = colours[(x / 16 + (y / 16) * 6) % colours.size()];
        } else {
            const std::uint32_t h = (x * 73856093u) ^ (y * 19349663u);
            bgr = {static_cast<int>(h % 256), static_cast<int>((h >> 8) % 256),
                   static_cast<int>((x * 2 + (h >> 16) % 64) % 256)};
        }
        if (format != PIX_FMT_BGR24)
            bgr.push_back(alpha);
        return bgr;
    });
}

// Packed blue-green-red frames are worked on directly, without a YUV copy. The chain through the copy
// rounds each pixel through four conversions and is itself up to three levels off its own curves (a
// gamma-only strength shows it), so the direct path is held to it statistically: nearly every byte within
// one level, a small mean gap, no byte far off; for each picture, strength and format.
TEST(DetailsEnhanceTest, PackedFramesMatchTheYuvChain)
{
    struct Case
    {
        int format;
        int alpha;
    };
    for (const Case& c : {Case{PIX_FMT_BGR24, 255}, Case{PIX_FMT_BGRA, 255}, Case{PIX_FMT_BGRA, 140},
                          Case{PIX_FMT_BGR0, 255}}) {
        for (const int strength : {100, 40, 7, -30}) {
            for (int kind = 0; kind < 3; ++kind) {
                SCOPED_TRACE(testing::Message() << "format " << c.format << " alpha " << c.alpha
                                                << " strength " << strength << " picture " << kind);
                const SP<IDataVideo> input = Picture(kind, c.format, c.alpha);
                const SP<IDataVideo> expected = ThroughYuvCopy(input, strength);
                SettingsEffectDetailsEnhance settings;
                settings.Strength = strength;
                const SP<IDataVideo> actual = RunOnce(CreateDetailsEnhance, settings, input);
                ASSERT_EQ(actual->GetPixelFormat(), c.format);
                const std::vector<std::uint8_t> want = Samples(*expected, 0);
                const std::vector<std::uint8_t> got = Samples(*actual, 0);
                ASSERT_EQ(got.size(), want.size());
                int worst = 0;
                long counted = 0;
                long near = 0;
                long total = 0;
                for (std::size_t i = 0; i < got.size(); ++i) {
                    if (c.format == PIX_FMT_BGR0 && i % 4 == 3)
                        continue;
                    const int gap = std::abs(int{got[i]} - int{want[i]});
                    worst = std::max(worst, gap);
                    total += gap;
                    near += gap <= 1 ? 1 : 0;
                    ++counted;
                }
                EXPECT_GE(near * 100, counted * 95);
                EXPECT_LE(total * 10, counted * 3);
                EXPECT_LE(worst, 5);
            }
        }
    }
}

// Four-byte pixels are worked and laid over in one pass (in vectors where the processor has them), three-
// byte ones through the image blender: the same colours give the same bytes, for every width (whole
// vectors and the pixels left over), with translucent pixels among opaque ones (their luma is that of the
// pixel laid over black, which is what the three-byte frame holds) and a fourth byte that is kept.
TEST(DetailsEnhanceTest, FourBytePixelsMatchTheBlenderBytes)
{
    struct Case
    {
        int format;
        std::uint32_t width;
        int translucentEvery;  // 0: all opaque
    };
    for (const Case& c : {Case{PIX_FMT_BGRA, 1, 0}, Case{PIX_FMT_BGRA, 16, 0}, Case{PIX_FMT_BGRA, 17, 0},
                          Case{PIX_FMT_BGRA, 63, 0}, Case{PIX_FMT_BGRA, 100, 37}, Case{PIX_FMT_BGRA, 48, 5},
                          Case{PIX_FMT_BGR0, 15, 0}, Case{PIX_FMT_BGR0, 81, 0}}) {
        for (const int strength : {100, 35, -60}) {
            SCOPED_TRACE(testing::Message() << "format " << c.format << " width " << c.width << " strength "
                                            << strength << " translucent every " << c.translucentEvery);
            constexpr std::uint32_t HEIGHT = 23;
            auto colour = [](std::uint32_t x, std::uint32_t y, std::uint32_t channel) {
                const std::uint32_t h = (x * 73856093u) ^ (y * 19349663u) ^ (channel * 83492791u);
                return static_cast<int>((x * 5 + y * 7 + channel * 60 + h % 48) % 256);
            };
            auto alpha = [&](std::uint32_t x, std::uint32_t y) {
                if (c.format == PIX_FMT_BGR0)
                    return static_cast<int>((x * 13 + y) % 256);
                const bool translucent =
                    c.translucentEvery != 0 && (x + y * c.width) % c.translucentEvery == 0;
                return translucent ? static_cast<int>((x * 29 + y * 11) % 255) : 255;
            };
            auto overBlack = [&](std::uint32_t x, std::uint32_t y, std::uint32_t channel) {
                const int a = c.format == PIX_FMT_BGRA ? alpha(x, y) : 255;
                return (colour(x, y, channel) * a + 127) / 255;
            };
            const SP<IDataVideo> four =
                MakePacked(c.format, c.width, HEIGHT, [&](std::uint32_t x, std::uint32_t y) {
                    return std::vector<int>{colour(x, y, 0), colour(x, y, 1), colour(x, y, 2), alpha(x, y)};
                });
            const SP<IDataVideo> three =
                MakePacked(PIX_FMT_BGR24, c.width, HEIGHT, [&](std::uint32_t x, std::uint32_t y) {
                    return std::vector<int>{overBlack(x, y, 0), overBlack(x, y, 1), overBlack(x, y, 2)};
                });
            SettingsEffectDetailsEnhance settings;
            settings.Strength = strength;
            const std::vector<std::uint8_t> got = Samples(*RunOnce(CreateDetailsEnhance, settings, four), 0);
            const std::vector<std::uint8_t> want =
                Samples(*RunOnce(CreateDetailsEnhance, settings, three), 0);
            ASSERT_EQ(got.size(), std::size_t{c.width} * HEIGHT * 4);
            ASSERT_EQ(want.size(), std::size_t{c.width} * HEIGHT * 3);
            int compared = 0;
            for (std::uint32_t y = 0; y < HEIGHT; ++y) {
                for (std::uint32_t x = 0; x < c.width; ++x) {
                    const std::size_t i = std::size_t{y} * c.width + x;
                    const int a = alpha(x, y);
                    EXPECT_EQ(got[i * 4 + 3], c.format == PIX_FMT_BGRA ? 255 : a) << x << "," << y;
                    if (c.format == PIX_FMT_BGRA && a != 255)
                        continue;
                    for (std::size_t k = 0; k < 3; ++k)
                        ASSERT_EQ(int{got[i * 4 + k]}, int{want[i * 3 + k]})
                            << x << "," << y << " byte " << k;
                    ++compared;
                }
            }
            EXPECT_GT(compared, 0);
        }
    }
}

// One effect run again and again (a slider drag) keeps its work frames between runs: each result is a
// fresh run's, of whatever size comes, and a result handed out stays as it is through the next runs.
TEST(DetailsEnhanceTest, RepeatedRunsGiveFreshResults)
{
    for (const int format : {PIX_FMT_BGRA, PIX_FMT_BGR24}) {
        SCOPED_TRACE(format);
        SettingsEffectDetailsEnhance settings;
        settings.Strength = 80;
        SP<IOneInputEffectVideo> effect = CreateDetailsEnhance(Effects(), Frames());
        effect->SetSettings(settings);
        std::vector<SP<IDataVideo>> results;
        std::vector<std::vector<std::uint8_t>> fresh;
        for (const SP<IDataVideo>& input : {Picture(0, format, 255), Picture(2, format, 200),
                                            Gradient(format, 50, 30), Picture(1, format, 255)}) {
            SP<IDataVideo> frame = input;
            effect->Process(frame);
            results.push_back(frame);
            fresh.push_back(Samples(*RunOnce(CreateDetailsEnhance, settings, input), 0));
        }
        for (std::size_t i = 0; i < results.size(); ++i)
            EXPECT_EQ(Samples(*results[i], 0), fresh[i]) << "run " << i;
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
