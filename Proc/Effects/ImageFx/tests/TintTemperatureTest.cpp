#include "ColourEffectsTestSupport.h"
#include "VariedColours.h"

#include <ImageFx/Effects/TintTemperature.h>

#include <PictureParams/SettingsEffectTintTemperature.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

SettingsEffectTintTemperature TintAndTemperature(int tint, int temperature)
{
    SettingsEffectTintTemperature settings;
    settings.Tint = tint;
    settings.Temperature = temperature;
    return settings;
}

SP<IDataVideo> Tint(const SettingsEffectTintTemperature& settings, SP<IDataVideo> frame,
                    std::uint64_t* count = nullptr)
{
    return RunOnce(&CreateTintTemperature, settings, std::move(frame), count);
}

// What the effect must give for a packed frame whose colours it turns into those of processed: the
// colours of processed with the luma of the frame, in the frame's format.
SP<IDataVideo> WithLumaOf(const SP<IDataVideo>& frame, const SP<IDataVideo>& processed)
{
    const std::vector<int> yuv{PIX_FMT_YUV444P, PIX_FMT_YUVA444P};
    const SP<IDataVideo> luma = Convert(frame, yuv);
    SP<IDataVideo> result = Convert(processed, yuv)->Clone(IDataVideo::CopyData);
    CopyPlane(static_cast<const IDataVideo&>(*luma).GetPlane(0), result->GetPlane(0));
    return Convert(result, {frame->GetPixelFormat()});
}

TEST(TintTemperatureTest, OffsetsFollowTheChannelOrderOfTheFormat)
{
    using Bytes = std::vector<int>;
    struct Case
    {
        const char* name;
        int format;
        int tint;
        int temperature;
        Bytes in;
        Bytes processed;  // before the luma is put back
    };
    const Case cases[] = {
        {"RGB24", PIX_FMT_RGB24, 25, 50, {100, 100, 100}, {150, 125, 50}},
        {"BGR24", PIX_FMT_BGR24, 25, 50, {100, 100, 100}, {50, 125, 150}},
        {"RGBA keeps alpha", PIX_FMT_RGBA, 25, 50, {100, 100, 100, 77}, {150, 125, 50, 77}},
        {"BGRA keeps alpha", PIX_FMT_BGRA, -10, 50, {100, 100, 100, 200}, {50, 90, 150, 200}},
        {"temperature 200, red 55, blue 200", PIX_FMT_RGB24, 0, 200, {55, 80, 200}, {255, 80, 0}},
        {"temperature 200, red 54, blue 201", PIX_FMT_RGB24, 0, 200, {54, 80, 201}, {254, 80, 1}},
        {"negative temperature", PIX_FMT_RGB24, 0, -30, {20, 80, 240}, {0, 80, 255}},
    };
    for (const Case& c : cases) {
        const auto pixels = [](const Bytes& bytes) {
            return [bytes](std::uint32_t, std::uint32_t) { return bytes; };
        };
        const SP<IDataVideo> frame = MakePacked(c.format, 2, 2, pixels(c.in));
        const SP<IDataVideo> expected = WithLumaOf(frame, MakePacked(c.format, 2, 2, pixels(c.processed)));
        const SP<IDataVideo> result = Tint(TintAndTemperature(c.tint, c.temperature), frame);
        ASSERT_EQ(result->GetPixelFormat(), c.format) << c.name;
        EXPECT_EQ(Samples(*result, 0), Samples(*expected, 0)) << c.name;
        EXPECT_EQ(PixelAt(*frame, 0, 0), c.in) << c.name << ": the incoming frame was written";
    }
}

TEST(TintTemperatureTest, PackedFramesOfManyColoursMatchTheConverterChain)
{
    // The reference goes the long way: the offsets on the RGB samples, both frames to YUV by the
    // runtime's converter, the luma of the first with the chroma of the second, back to the format. The
    // effect gives it byte for byte.
    struct Case
    {
        int tint;
        int temperature;
    };
    const Case cases[] = {{25, 50}, {-10, 50}, {0, 200}, {0, -30}, {300, -300}, {-255, 17}, {1, 0}};
    for (int format : {PIX_FMT_BGRA, PIX_FMT_RGBA, PIX_FMT_RGB24, PIX_FMT_BGR24}) {
        const SP<IDataVideo> frame = VariedColours(format);
        const ConstPlane in = static_cast<const IDataVideo&>(*frame).GetPlane(0);
        const int n = PixFmtDescription::Find(format)->bytesPerPixel[0];
        const bool blueFirst = format == PIX_FMT_BGRA || format == PIX_FMT_BGR24;
        for (const Case& c : cases) {
            const int red = c.temperature;
            const int blue = -c.temperature;
            const SP<IDataVideo> shifted =
                MakeFrame(format, in.widthBytes / n, in.rows, [&](int, std::uint32_t x, std::uint32_t y) {
                    const int value = *in.GetOffsetPtr(x, y);
                    const int byte = static_cast<int>(x) % n;
                    const int offset = byte == 3                  ? 0
                                       : byte == 1                ? c.tint
                                       : (byte == 0) == blueFirst ? blue
                                                                  : red;
                    return std::clamp(value + offset, 0, 255);
                });
            const SP<IDataVideo> expected = WithLumaOf(frame, shifted);
            const SP<IDataVideo> result = Tint(TintAndTemperature(c.tint, c.temperature), frame);
            EXPECT_EQ(LargestDifference(*result, *expected), 0)
                << "format " << format << ", tint " << c.tint << ", temperature " << c.temperature;
        }
    }
}

TEST(TintTemperatureTest, TheLumaOfTheFrameIsKept)
{
    // A planar frame goes through RGB and comes back in its own format: grey levels keep the luma they
    // have in RGB while the chroma moves.
    const SP<IDataVideo> grey = MakeFrame(PIX_FMT_YUV444P, 220, 1, [](int p, std::uint32_t x, std::uint32_t) {
        return p == 0 ? static_cast<int>(x) + 18 : 128;
    });
    const SP<IDataVideo> result = Tint(TintAndTemperature(0, 50), grey);
    ASSERT_EQ(result->GetPixelFormat(), PIX_FMT_YUV444P);
    EXPECT_EQ(Samples(*result, 0), Samples(*Convert(Convert(grey, {PIX_FMT_RGB24}), {PIX_FMT_YUV444P}), 0));
    EXPECT_GT(Sample(*result, 2, 100, 0), 128);
    EXPECT_LT(Sample(*result, 1, 100, 0), 128);
}

TEST(TintTemperatureTest, SettingsDecideWhetherAndHowTheFrameIsProcessed)
{
    // Tint and temperature 0: untouched and not counted.
    const SP<IDataVideo> frame = MakePacked(PIX_FMT_RGB24, 2, 2, [](std::uint32_t, std::uint32_t) {
        return std::vector<int>{9, 99, 199};
    });
    std::uint64_t count = 1;
    EXPECT_EQ(Tint(TintAndTemperature(0, 0), frame, &count), frame);
    EXPECT_EQ(count, 0u);

    // The offsets follow every SetSettings, also one equal to the settings held: after a Reset to the
    // defaults and the same settings again, the frame comes out as with a fresh effect.
    SP<IOneInputEffectVideo> effect = CreateTintTemperature(Effects(), Frames());
    const SettingsEffectTintTemperature settings = TintAndTemperature(20, -40);
    effect->SetSettings(settings);
    effect->SetSettings(settings);
    SP<IDataVideo> first = frame;
    effect->Process(first);
    effect->Reset();
    effect->SetSettings(settings);
    SP<IDataVideo> second = frame;
    effect->Process(second);
    EXPECT_EQ(Samples(*second, 0), Samples(*Tint(settings, frame), 0));
    EXPECT_EQ(Samples(*first, 0), Samples(*second, 0));
    EXPECT_EQ(ProcessedCount(*effect), 2u);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
