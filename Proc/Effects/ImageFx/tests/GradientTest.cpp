#include "ImageFxRuntime.h"
#include "SubEffectSpy.h"
#include "VariedColours.h"

#include <ImageFx/Effects/Gradient.h>

#include <PictureParams/SettingsEffectGradient.h>

#include <MediaCore/Frames/FrameOps.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

using Palette = std::vector<std::uint8_t>;

// Every grey level once, 16 x 16, as BGR24.
SP<IDataVideo> GreyLevels(int format = PIX_FMT_BGR24)
{
    return MakePacked(format, 16, 16, [format](std::uint32_t x, std::uint32_t y) {
        const int level = static_cast<int>(y * 16 + x);
        if (format == PIX_FMT_BGRA)
            return std::vector<int>{level, level, level, 255};
        return std::vector<int>{level, level, level};
    });
}

struct GradientRun
{
    SP<IDataVideo> frame;
    Palette palette;
    std::vector<std::uint8_t> indices;
    std::uint64_t count = 0;
};

GradientRun RunGradient(const SettingsEffectGradient& settings, SP<IDataVideo> frame)
{
    RegisterImageFx();
    const SP<SpyFactory> spy(new SpyFactory(Effects()));
    const SP<IOneInputEffectVideo> effect = CreateGradient(spy, Frames());
    effect->SetSettings(settings);
    effect->Process(frame);
    GradientRun run;
    run.frame = frame;
    run.count = ProcessedCount(*effect);
    for (const SpiedRun& r : spy->log->runs) {
        if (!r.inPalette.empty()) {
            run.palette = r.inPalette;
            run.indices = r.inIndices;
        }
    }
    return run;
}

std::array<int, 4> Entry(const Palette& palette, int k)
{
    const std::uint8_t* e = &palette[static_cast<std::size_t>(k) * 4];
    return {e[0], e[1], e[2], e[3]};
}

SettingsEffectGradient Stops(std::initializer_list<std::pair<const std::uint8_t, Color>> stops)
{
    SettingsEffectGradient s;
    s.GRADIENTS = stops;
    return s;
}

TEST(GradientTest, NoStopsIsEmpty)
{
    const SP<IDataVideo> original = GreyLevels();
    const GradientRun run = RunGradient(SettingsEffectGradient(), original->Clone(IDataVideo::CopyData));
    EXPECT_EQ(AllSamples(*run.frame), AllSamples(*original));
    EXPECT_EQ(run.count, 0u);
    EXPECT_TRUE(run.palette.empty());
}

// The palette of the preset kind (black, a middle colour at 127, white) and the indices being the grey
// levels; entries are blue, green, red, alpha.
TEST(GradientTest, PaletteRunsThroughTheStops)
{
    const Color middle(200, 100, 40, 255);
    const GradientRun run =
        RunGradient(Stops({{0, Color(0, 0, 0)}, {127, middle}, {255, Color(255, 255, 255)}}), GreyLevels());
    ASSERT_EQ(run.palette.size(), 1024u);
    EXPECT_EQ(Entry(run.palette, 0), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(Entry(run.palette, 127), (std::array<int, 4>{40, 100, 200, 255}));
    EXPECT_EQ(Entry(run.palette, 255), (std::array<int, 4>{255, 255, 255, 255}));
    // Entry 63: 63/127 of the way to the middle colour, truncated.
    EXPECT_EQ(Entry(run.palette, 63),
              (std::array<int, 4>{40 * 63 / 127, 100 * 63 / 127, 200 * 63 / 127, 255}));
    // Entry 200: from the middle towards white over 129 positions.
    EXPECT_EQ(Entry(run.palette, 200)[2], 200 + (55 * 73) / 128);
    for (int k = 1; k < 127; ++k)
        EXPECT_LE(Entry(run.palette, k - 1)[2], Entry(run.palette, k)[2]);
    std::vector<std::uint8_t> levels(256);
    for (int i = 0; i < 256; ++i)
        levels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(run.indices, levels);
    EXPECT_EQ(run.frame->GetPixelFormat(), PIX_FMT_BGR24);
    EXPECT_EQ(run.frame->GetFrameInfo()->width, 16u);
    EXPECT_EQ(run.frame->GetFrameInfo()->height, 16u);
}

TEST(GradientTest, EdgesAndTruncation)
{
    // A first stop at 100 fills the entries below it with its colour; from the last stop on too.
    const GradientRun late =
        RunGradient(Stops({{100, Color(10, 20, 30, 40)}, {200, Color(110, 120, 130, 140)}}), GreyLevels());
    for (int k : {0, 50, 99, 100})
        EXPECT_EQ(Entry(late.palette, k), (std::array<int, 4>{30, 20, 10, 40})) << k;
    for (int k : {200, 230, 255})
        EXPECT_EQ(Entry(late.palette, k), (std::array<int, 4>{130, 120, 110, 140})) << k;
    // 0 to 255 over two positions: the middle entry is 127, not 128.
    const GradientRun narrow =
        RunGradient(Stops({{10, Color(0, 0, 0, 0)}, {12, Color(255, 255, 255, 255)}}), GreyLevels());
    EXPECT_EQ(Entry(narrow.palette, 11), (std::array<int, 4>{127, 127, 127, 127}));
}

// One stop: every pixel has the stop's hue and the input's brightness.
TEST(GradientTest, OneStopGivesOneHueAtTheInputsBrightness)
{
    const GradientRun run = RunGradient(Stops({{80, Color(170, 120, 90)}}), GreyLevels(PIX_FMT_BGRA));
    EXPECT_EQ(run.frame->GetPixelFormat(), PIX_FMT_BGRA);
    for (int k = 0; k < 256; k += 51)
        EXPECT_EQ(Entry(run.palette, k), (std::array<int, 4>{90, 120, 170, 255}));
    const SP<IDataVideo> yuv = Convert(run.frame->Clone(IDataVideo::CopyData), {PIX_FMT_YUV444P});
    const SP<IDataVideo> grey = Convert(GreyLevels(PIX_FMT_BGRA), {PIX_FMT_YUV444P});
    // Mid-tones keep their hue: red above green above blue, and the luma follows the input's.
    for (std::uint32_t level : {60u, 128u, 180u}) {
        const std::vector<int> p = PixelAt(*run.frame, level % 16, level / 16);
        EXPECT_GT(p[2], p[1]) << level;
        EXPECT_GT(p[1], p[0]) << level;
        EXPECT_NEAR(Sample(*yuv, 0, level % 16, level / 16), Sample(*grey, 0, level % 16, level / 16), 2);
    }
}

// Grey and packed RGB frames take their pixels from a table of the 256 grey levels' results: every pixel
// equals what the steps give one by one (grey, palette frame, its YUV with the grey's luma put back, the
// input's format), for every grey level, every such format and rows whose length is no multiple of a
// vector, alpha laid over black on the way to grey. Other formats go through the steps themselves.
TEST(GradientTest, EveryPixelIsWhatTheStepsGive)
{
    const SettingsEffectGradient stops =
        Stops({{0, Color(0, 0, 0)}, {127, Color(200, 120, 40, 180)}, {255, Color(255, 255, 255)}});
    for (const int format : {PIX_FMT_GRAY8, PIX_FMT_RGB24, PIX_FMT_BGR24, PIX_FMT_RGBA, PIX_FMT_BGRA,
                             PIX_FMT_ARGB, PIX_FMT_ABGR, PIX_FMT_YUV444P}) {
        SCOPED_TRACE(format);
        const int n = PixFmtDescription::Find(format)->bytesPerPixel[0];
        const SP<IDataVideo> varied = format == PIX_FMT_YUV444P
                                          ? Convert(VariedColours(PIX_FMT_BGRA), {PIX_FMT_YUV444P})
                                          : VariedColours(format);
        // Every grey level with every byte of the pixel equal to it, alpha included.
        const SP<IDataVideo> levels = format == PIX_FMT_YUV444P
                                          ? Convert(GreyLevels(PIX_FMT_BGRA), {PIX_FMT_YUV444P})
                                          : MakePacked(format, 37, 7, [n](std::uint32_t x, std::uint32_t y) {
                                                return std::vector<int>(static_cast<std::size_t>(n),
                                                                        static_cast<int>((y * 37 + x) % 256));
                                            });
        for (const SP<IDataVideo>& input : {varied, levels}) {
            const GradientRun run = RunGradient(stops, input->Clone(IDataVideo::CopyData));
            ASSERT_EQ(run.palette.size(), 1024u);

            const SP<IDataVideo> grey = Convert(input->Clone(IDataVideo::CopyData), {PIX_FMT_GRAY8});
            const SP<IDataVideo> luma =
                Convert(grey->Clone(IDataVideo::CopyData), {PIX_FMT_YUV444P, PIX_FMT_YUVA444P});
            SP<IDataVideo> indexed = Frames()->CreateDataVideo(PIX_FMT_PAL8, grey->GetFrameInfo());
            CopyPlane(static_cast<const IDataVideo&>(*grey).GetPlane(0), indexed->GetPlane(0));
            std::memcpy(indexed->GetPlane(1).GetOffsetPtr(0, 0), run.palette.data(), run.palette.size());
            const SP<IDataVideo> coloured = Convert(indexed, {PIX_FMT_YUV444P, PIX_FMT_YUVA444P});
            CopyPlane(static_cast<const IDataVideo&>(*luma).GetPlane(0), coloured->GetPlane(0));
            const SP<IDataVideo> expected = Convert(coloured, {format});

            ASSERT_EQ(run.frame->GetPixelFormat(), format);
            EXPECT_EQ(AllSamples(*run.frame), AllSamples(*expected));
        }
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
