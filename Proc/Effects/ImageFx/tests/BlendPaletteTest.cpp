/*
 * Tests a two-input effect that paints palette colours onto a frame wherever an 8-bit index map
 * covers it. Each test builds an effect with its settings, runs a synthetic frame and map through
 * Process, then compares the frame with values computed separately in the test. The effect's
 * "count" statistic is checked alongside the pixels, because a frame can be counted without being
 * changed. Together the tests cover placement, byte order and rounding, inputs that paint nothing,
 * refused formats, and settings changed between frames.
 */
#include "FrameTestKit.h"

#include <ImageFx/Effects/BlendPalette.h>

#include <PictureParams/SettingsEffectBlendPalette.h>

#include <MediaRuntime/Effects/EffectFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>

#include <MediaCore/Frames/FactoryDataVideo.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace Zelbor;
using namespace Zelbor::Proc;
using namespace FrameTestKit;

using Palette = SettingsEffectBlendPalette::PaletteMap;

// Alpha 255 at opacity 255 replaces a pixel outright, so tests can compare it with the colour
// itself. The three channels differ from one another, so a swapped byte order shows up.
const Color kRed(200, 100, 50, 255);
const Color kGreen(20, 220, 40, 255);

// Holds the factories and the builders for effects, frames and maps. GoogleTest constructs a new
// fixture for each test, so no effect or registry carries over from one to the next.
class BlendPaletteTest : public ::testing::Test
{
protected:
    // Returns a newly created effect with its settings already applied, so its count starts from
    // zero in each case of a loop.
    SP<ITwoInputEffectVideo> Make(const Palette& palette, int offsetX = 0, int offsetY = 0, int opacity = 255)
    {
        SP<ITwoInputEffectVideo> effect = CreateBlendPalette(m_effects, m_frames);
        effect->SetSettings(Settings(palette, offsetX, offsetY, opacity));
        return effect;
    }

    static SettingsEffectBlendPalette Settings(const Palette& palette, int offsetX, int offsetY,
                                               int opacity = 255)
    {
        SettingsEffectBlendPalette settings(palette);
        settings.OffsetX = offsetX;
        settings.OffsetY = offsetY;
        settings.Opacity = opacity;
        return settings;
    }

    // An RGB24 frame of one grey.
    SP<IDataVideo> Grey(std::uint32_t width, std::uint32_t height)
    {
        return MakeFrame(*m_frames, PIX_FMT_RGB24, width, height,
                         [](int, std::uint32_t, std::uint32_t) { return 90; });
    }

    // A map whose index at (x, y) is 1 where x + y is even and 2 elsewhere.
    SP<IDataVideo> Checkered(std::uint32_t width, std::uint32_t height)
    {
        return MakeFrame(*m_frames, PIX_FMT_GRAY8, width, height,
                         [](int, std::uint32_t x, std::uint32_t y) { return (x + y) % 2 == 0 ? 1 : 2; });
    }

    SP<IDataVideo> Uniform(int format, std::uint32_t width, std::uint32_t height, std::uint8_t value)
    {
        return MakeFrame(*m_frames, format, width, height,
                         [=](int, std::uint32_t, std::uint32_t) { return value; });
    }

    // Reads three consecutive bytes of plane 0, which gives red, green, blue only for RGB24 frames
    // such as those from Grey.
    static std::array<int, 3> Rgb(const IDataVideo& frame, std::uint32_t x, std::uint32_t y)
    {
        return {At(frame, 0, 3 * x, y), At(frame, 0, 3 * x + 1, y), At(frame, 0, 3 * x + 2, y)};
    }

    // Drops alpha, so a palette colour can be compared directly with a pixel read from a frame.
    static std::array<int, 3> Rgb(const Color& c) { return {c.r, c.g, c.b}; }

    static std::uint64_t Count(const IEffect& effect) { return effect.GetStatistic()["count"].GetUInt(); }

    // Must stay declared before m_effects: members are initialised in declaration order, and the
    // effect factory's initialiser takes this pointer.
    SP<const IFactoryDataVideo> m_frames{new FactoryDataVideo()};
    SP<const IEffectFactory> m_effects{new EffectFactory(SP<EffectRegistry>(new EffectRegistry()), m_frames)};
};

// Checks every frame pixel, inside and outside the map, for maps that overlap the 6 x 4 frame
// partly, wholly or not at all. A map lying entirely outside still counts as one processed frame.
TEST_F(BlendPaletteTest, OnlyTheOverlapWithTheMapChanges)
{
    struct Case
    {
        const char* name;
        std::uint32_t mapWidth, mapHeight;
        int offsetX, offsetY;
    };
    const Case cases[] = {
        {"map larger than the frame", 9, 7, 0, 0},
        {"hanging over the left and top", 5, 4, -2, -1},
        {"hanging over the right and bottom", 5, 4, 3, 2},
        {"inside", 2, 2, 1, 1},
        {"right of the frame", 5, 4, 6, 0},
        {"above the frame", 5, 4, 0, -4},
        {"left of the frame", 3, 4, -3, 0},
    };
    const Palette palette{{1, kRed}, {2, kGreen}};
    for (const Case& c : cases) {
        SP<ITwoInputEffectVideo> effect = Make(palette, c.offsetX, c.offsetY);
        SP<IDataVideo> frame = Grey(6, 4);
        effect->Process(frame, Checkered(c.mapWidth, c.mapHeight));
        for (std::uint32_t y = 0; y < 4; ++y) {
            for (std::uint32_t x = 0; x < 6; ++x) {
                // Map coordinates are the frame's minus the offset. The casts keep the subtraction
                // signed, so pixels left of or above the map come out negative. With offsets -2,
                // -1 and a map 5 wide, frame pixel (0, 0) reads map (2, 1), and frame column 3
                // would need map column 5, which is past the end.
                const int mx = static_cast<int>(x) - c.offsetX;
                const int my = static_cast<int>(y) - c.offsetY;
                const bool covered = mx >= 0 && my >= 0 && mx < static_cast<int>(c.mapWidth) &&
                                     my < static_cast<int>(c.mapHeight);
                // The checker follows map coordinates, not frame coordinates, so a placement wrong
                // by one pixel in one direction swaps red and green. Map (2, 1) has an odd sum and
                // is therefore green.
                const std::array<int, 3> expected =
                    !covered ? std::array<int, 3>{90, 90, 90} : Rgb((mx + my) % 2 == 0 ? kRed : kGreen);
                EXPECT_EQ(Rgb(*frame, x, y), expected) << c.name << " at " << x << ", " << y;
            }
        }
        EXPECT_EQ(Count(*effect), 1u) << c.name;
    }
}

// The colour lands on the format's own colour bytes; the fourth byte of 32-bit pixels (alpha or spare)
// keeps its value. Rows of 7 pixels take the kernels' remainder path too.
TEST_F(BlendPaletteTest, ColoursLandOnTheFormatsBytes)
{
    struct Case
    {
        int format;
        std::array<int, 3> order;  // frame byte of red, green, blue
        std::uint32_t bytesPerPixel;
    };
    const Case cases[] = {
        {PIX_FMT_RGBA, {0, 1, 2}, 4}, {PIX_FMT_RGB0, {0, 1, 2}, 4},  {PIX_FMT_BGRA, {2, 1, 0}, 4},
        {PIX_FMT_BGR0, {2, 1, 0}, 4}, {PIX_FMT_RGB24, {0, 1, 2}, 3}, {PIX_FMT_BGR24, {2, 1, 0}, 3},
    };
    struct Blend
    {
        std::uint8_t alpha;
        int opacity;
    };
    // These pairs give blend weights of 255, 78 and 1: full replacement, a real mix and the
    // smallest non-zero weight.
    const Blend blends[] = {{255, 255}, {100, 200}, {255, 1}};
    for (const Case& c : cases) {
        for (const Blend& blend : blends) {
            const Color colour(200, 100, 50, blend.alpha);
            // Index 4 is in the palette but never in the map, so green must not appear anywhere.
            SP<ITwoInputEffectVideo> effect = Make({{3, colour}, {4, kGreen}}, 0, 0, blend.opacity);
            // Serves both to fill the frame and to recompute a byte's value before painting. Its x
            // is a byte column, not a pixel; the cast wraps large sums, so column 27 in row 1
            // gives 465 - 256 = 209.
            const auto value = [](int, std::uint32_t x, std::uint32_t y) {
                return static_cast<std::uint8_t>(17 * x + 5 * y + 1);
            };
            SP<IDataVideo> frame = MakeFrame(*m_frames, c.format, 7, 2, value);
            // Index 9 is not in the palette.
            const SP<IDataVideo> map =
                MakeFrame(*m_frames, PIX_FMT_GRAY8, 7, 2,
                          [](int, std::uint32_t x, std::uint32_t) { return x == 6 ? 9 : 3; });
            effect->Process(frame, map);
            // Opacity and alpha combine into one weight, rounded down: 200 * 100 / 255 = 78.
            const unsigned w = static_cast<unsigned>(blend.opacity) * blend.alpha / 255;
            const int channel[3] = {colour.r, colour.g, colour.b};
            for (std::uint32_t y = 0; y < 2; ++y) {
                for (std::uint32_t x = 0; x < 7; ++x) {
                    for (std::uint32_t b = 0; b < c.bytesPerPixel; ++b) {
                        const std::uint32_t column = c.bytesPerPixel * x + b;
                        const unsigned before = value(0, column, y);
                        unsigned expected = before;
                        // A byte that matches no entry of order, such as the fourth, keeps its old
                        // value, as does the whole of pixel 6. Otherwise the mix is rounded down:
                        // a byte of 1 under red 200 at weight 78 becomes (1 * 177 + 200 * 78) /
                        // 255 = 61.
                        for (int k = 0; k < 3; ++k) {
                            if (x != 6 && c.order[k] == static_cast<int>(b))
                                expected = (before * (255 - w) + channel[k] * w) / 255;
                        }
                        EXPECT_EQ(At(*frame, 0, column, y), expected)
                            << "format " << c.format << ", opacity " << blend.opacity << ", pixel " << x
                            << ", byte " << b;
                    }
                }
            }
        }
    }
}

// Opacity 0 and unmatched indices still count the frame, while an empty palette does not. The YUV
// case shows that opacity 0 is accepted even for a format that is refused when there is something
// to paint.
TEST_F(BlendPaletteTest, NothingToPaintLeavesTheFrame)
{
    struct Case
    {
        const char* name;
        int format;
        Palette palette;
        int opacity;
        bool counted;
    };
    const Case cases[] = {
        {"opacity 0", PIX_FMT_RGB24, {{1, kRed}}, 0, true},
        {"YUV at opacity 0", PIX_FMT_YUV420P, {{1, kRed}}, 0, true},
        {"index not in the palette", PIX_FMT_BGRA, {{7, kRed}}, 255, true},
        {"empty palette", PIX_FMT_RGB24, {}, 255, false},
    };
    for (const Case& c : cases) {
        SP<ITwoInputEffectVideo> effect = Make(c.palette, 0, 0, c.opacity);
        SP<IDataVideo> frame = Uniform(c.format, 6, 4, 77);
        const auto before = AllPlanes(*frame);
        effect->Process(frame, Checkered(6, 4));
        EXPECT_EQ(AllPlanes(*frame), before) << c.name;
        EXPECT_EQ(Count(*effect), c.counted ? 1u : 0u) << c.name;
    }
}

// Both map indices have a colour and opacity is 255, so there is paint for every pixel and the
// format alone causes the refusal. The planes must be identical after the exception, and the frame
// must not be counted.
TEST_F(BlendPaletteTest, OtherFormatsAreRefusedBeforeAnyPixelIsWritten)
{
    for (const int format : {PIX_FMT_YUV420P, PIX_FMT_GRAY8, PIX_FMT_ARGB}) {
        SP<ITwoInputEffectVideo> effect = Make({{1, kRed}, {2, kRed}});
        SP<IDataVideo> frame = Uniform(format, 6, 4, 77);
        const auto before = AllPlanes(*frame);
        try {
            effect->Process(frame, Checkered(6, 4));
            // Reached only if Process returns normally; it records a failure without leaving the
            // loop, so the remaining formats are still tried.
            ADD_FAILURE() << format << ": nothing thrown";
        } catch (const EffectException& e) {
            EXPECT_EQ(FirstLine(e), "Pixel format is not supported!") << format;
        }
        EXPECT_EQ(AllPlanes(*frame), before) << format;
        EXPECT_EQ(Count(*effect), 0u) << format;
    }
}

// Applies three settings in turn to one effect, so each step depends on the state left by the one
// before. An empty palette means "move only"; a non-empty one replaces the colours.
TEST_F(BlendPaletteTest, SettingsWithoutPaletteMoveTheMapAndKeepThePalette)
{
    SP<ITwoInputEffectVideo> effect = Make({{1, kRed}, {2, kRed}}, 0, 0, 255);
    SP<IDataVideo> frame = Grey(6, 4);
    effect->Process(frame, Checkered(2, 2));
    EXPECT_EQ(Rgb(*frame, 0, 0), Rgb(kRed));

    // Only the offsets are taken: the opacity 0 of the new settings is not.
    effect->SetSettings(Settings({}, 4, 2, 0));
    // The reference form of dynamic_cast throws std::bad_cast if the stored settings are of
    // another type, which fails the test.
    const auto& stored = dynamic_cast<const SettingsEffectBlendPalette&>(effect->GetSettingsBase());
    EXPECT_EQ(stored.Palette.size(), 2u);
    EXPECT_EQ(stored.Opacity, 255);
    frame = Grey(6, 4);
    effect->Process(frame, Checkered(2, 2));
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 6; ++x) {
            // The 2 x 2 map at offset (4, 2) ends exactly at the frame's right and bottom edges,
            // so no upper bounds are needed.
            const bool covered = x >= 4 && y >= 2;
            EXPECT_EQ(Rgb(*frame, x, y), covered ? Rgb(kRed) : (std::array<int, 3>{90, 90, 90}))
                << x << ", " << y;
        }
    }

    // A new palette replaces the colours the earlier frames were painted with.
    effect->SetSettings(Settings({{1, kGreen}, {2, kGreen}}, 0, 0));
    frame = Grey(6, 4);
    effect->Process(frame, Checkered(2, 2));
    // Pixel (1, 1) lies under the map moved back to the origin, while (4, 2), painted at the
    // previous offset, must be grey again.
    EXPECT_EQ(Rgb(*frame, 1, 1), Rgb(kGreen));
    EXPECT_EQ(Rgb(*frame, 4, 2), (std::array<int, 3>{90, 90, 90}));
}

}  // namespace
