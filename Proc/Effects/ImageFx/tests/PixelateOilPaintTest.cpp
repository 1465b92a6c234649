/*
 * Tests two effects that delegate their work to sub-effects: pixelation, done by a downscale
 * followed by an upscale, and oil painting, done by a painter with resizes around it for large
 * frames. The fixtures hand the effect a wrapped factory, so a test can read back which settings
 * the sub-effects received and which runs took place, next to the size and pixels of the result. A
 * fixture keeps one effect for its lifetime, so repeated Run calls show when a configuration is
 * reused. Tests of the visible result use the plain runtime factories instead.
 */
#include <Testing/LogCapture.h>
#include <Testing/RecordingEffects.h>
#include "ImageFxRuntime.h"
#include "SubEffectSpy.h"

#include <ImageFx/Effects/OilPaint.h>
#include <ImageFx/Effects/Pixelate.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectPixelate.h>

#include <MediaCore/Settings/SettingsEffectOilPaint.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Positions used to look up a sub-effect in the journal; the tests rely on the downscaler coming
// before the upscaler.
constexpr int DOWNSCALER = 0;
constexpr int UPSCALER = 1;

SP<IDataVideo> Plain(std::uint32_t width, std::uint32_t height, int format = PIX_FMT_BGR24)
{
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    SP<IDataVideo> frame = Frames()->CreateDataVideo(format, &info);
    frame->Fill(Color(90, 140, 30));
    return frame;
}

// The two default methods differ, so a test can tell whether the downscale and upscale methods
// were swapped on their way to the resizers.
SettingsEffectPixelate Pixels(double strength, int down = 1, int up = 4)
{
    SettingsEffectPixelate s;
    s.Strength = strength;
    s.MethodDownscale = down;
    s.MethodUpscale = up;
    return s;
}

struct PixelateFixture
{
    // Members are initialised in declaration order, so this must stay first: the comma expression
    // registers the effects before the factory and the effect below are created.
    bool registered = (RegisterImageFx(), true);
    SP<RecordingFactory> factory{new RecordingFactory(Effects())};
    SP<IOneInputEffectVideo> effect{CreatePixelate(factory, Frames())};
    // A reference into the factory's journal, which therefore has to be declared after factory.
    Journal& journal = factory->GetJournal();

    // The frame handle is taken by value: Process may replace it, and the caller gets the outcome
    // only through the return value.
    SP<IDataVideo> Run(const SettingsEffectPixelate& s, SP<IDataVideo> frame)
    {
        effect->SetSettings(s);
        effect->Process(frame);
        return frame;
    }
};

TEST(PixelateTest, ScaleFollowsTheStrength)
{
    struct Case
    {
        double strength;
        double scale;
    };
    // Strengths 100 and 150 give the same 0.04, so the scale stops falling there. Towards 0 it
    // approaches 1, which would leave the picture at full size.
    for (const Case& c :
         {Case{100, 0.04}, Case{150, 0.04}, Case{50, 0.040275}, Case{20, 0.044073}, Case{15, 0.04784},
          Case{10, 0.058228}, Case{5, 0.104579}, Case{1, 0.5128}, Case{0.1, 0.977206}}) {
        SCOPED_TRACE(c.strength);
        // A new fixture per case, so the journal holds one configuration and the size checks below
        // can demand exactly one.
        PixelateFixture f;
        const SP<IDataVideo> frame = f.Run(Pixels(c.strength), Plain(1000, 800));
        const auto down = f.journal.SettingsOf<SettingsResizer>(DOWNSCALER);
        ASSERT_EQ(down.size(), 1u);
        // The expected scales are written to six decimals, so half a unit of the last one is
        // allowed.
        EXPECT_NEAR(down[0]->Scale, c.scale, 5e-7);
        EXPECT_EQ(down[0]->Mode, SettingsResizer::MODE_SCALE);
        EXPECT_TRUE(down[0]->ExactWidth && down[0]->ExactHeight);
        EXPECT_EQ(down[0]->Method, 1);
        const auto up = f.journal.SettingsOf<SettingsResizer>(UPSCALER);
        ASSERT_EQ(up.size(), 1u);
        // The way back is given as a size, not as a scale. A downscaled side is rounded to whole
        // pixels, 1000 * 0.04784 = 47.84 for instance, so an inverse factor could miss the
        // original size.
        EXPECT_EQ(up[0]->Mode, SettingsResizer::MODE_SIZE);
        EXPECT_EQ(up[0]->Width, 1000);
        EXPECT_EQ(up[0]->Height, 800);
        EXPECT_EQ(up[0]->Method, 4);
        EXPECT_EQ(frame->GetFrameInfo()->width, 1000u);
        EXPECT_EQ(frame->GetFrameInfo()->height, 800u);
    }
}

// What the user sees: blocks. At strength 100 a 320 x 320 picture becomes 32 x 32 blocks of 10 pixels.
TEST(PixelateTest, MakesBlocksAndKeepsTheSize)
{
    RegisterImageFx();
    // A step of 7 modulo 256 means that no two horizontal neighbours are equal in the source. The
    // width 333 is not a multiple of the block size, which also tests the last, uneven block.
    const SP<IDataVideo> ramp = MakePacked(PIX_FMT_BGR24, 333, 320, [](std::uint32_t x, std::uint32_t y) {
        return std::vector<int>{static_cast<int>((x * 7) % 256), static_cast<int>(y % 256), 60};
    });
    std::uint64_t count = 0;
    const SP<IDataVideo> frame = RunOnce(&CreatePixelate, Pixels(100), ramp, &count);
    EXPECT_EQ(frame->GetFrameInfo()->width, 333u);
    EXPECT_EQ(frame->GetFrameInfo()->height, 320u);
    EXPECT_EQ(count, 1u);
    // Point upscaling: neighbours within a block are equal, far more often than in the ramp.
    int equal = 0;
    for (std::uint32_t x = 0; x + 1 < 333; ++x)
        equal += PixelAt(*frame, x, 100) == PixelAt(*frame, x + 1, 100) ? 1 : 0;
    // A row has 332 neighbouring pairs. Blocks of about 10 pixels leave some 33 borders between
    // them, so around 299 pairs are equal; the bound leaves room for rounding.
    EXPECT_GT(equal, 280);
}

TEST(PixelateTest, ConfiguresOncePerDescriptionAndSettings)
{
    PixelateFixture f;
    // Capturing has to start before the first run, since that is the run expected to log the
    // scale.
    Zelbor::Testing::LogCapture log;
    f.Run(Pixels(15), Plain(100, 80));
    f.Run(Pixels(15), Plain(100, 80));
    int lines = 0;
    for (const std::string& line : log.Lines(google::GLOG_INFO))
        lines += line.rfind("Pixelate scale: ", 0) == 0 ? 1 : 0;
    // The second run has an equal description and equal settings, though a different frame object,
    // and must reuse the configuration.
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(f.journal.SettingsOf<SettingsResizer>(DOWNSCALER).size(), 1u);

    // Only the upscale method changes: both resizers are configured again.
    f.Run(Pixels(15, 1, 2), Plain(100, 80));
    // The journal accumulates over the fixture's life, so these counts include the earlier
    // configurations: 1, then 2, then 3.
    EXPECT_EQ(f.journal.SettingsOf<SettingsResizer>(DOWNSCALER).size(), 2u);
    ASSERT_EQ(f.journal.SettingsOf<SettingsResizer>(UPSCALER).size(), 2u);
    EXPECT_EQ(f.journal.SettingsOf<SettingsResizer>(UPSCALER)[1]->Method, 2);
    // Another size too.
    f.Run(Pixels(15, 1, 2), Plain(101, 80));
    EXPECT_EQ(f.journal.SettingsOf<SettingsResizer>(DOWNSCALER).size(), 3u);
}

TEST(PixelateTest, EmptyOrNoPixels)
{
    PixelateFixture f;
    const SP<IDataVideo> original = Plain(20, 10);
    // Comparing handles, not pixels: with a strength of zero or below the very same frame comes
    // back, and the run is not counted as processed.
    EXPECT_EQ(f.Run(Pixels(0), original), original);
    EXPECT_EQ(f.Run(Pixels(-3), original), original);
    EXPECT_EQ(ProcessedCount(*f.effect), 0u);

    // A frame with a zero side is refused and left as it is.
    const SP<IDataVideo> empty = Plain(20, 10);
    empty->SetRegion(0, 0, 0, 10);
    SP<IDataVideo> frame = empty;
    // Process is called directly here, because Run works on its own copy of the handle and a throw
    // would hide whether that handle had been replaced.
    f.effect->SetSettings(Pixels(15));
    EXPECT_THROW(f.effect->Process(frame), EffectException);
    EXPECT_EQ(frame, empty);
    // The refusal comes before the resizers are configured, so a bad frame leaves no half-made
    // configuration behind.
    EXPECT_TRUE(f.journal.SettingsOf<SettingsResizer>(DOWNSCALER).empty());
}

struct OilFixture
{
    bool registered = (RegisterImageFx(), true);
    SP<RecordingFactory> recording{new RecordingFactory(Effects())};
    // The factories are nested: the spy asks the recorder, which asks the real runtime. The
    // recorder supplies the settings handed over, the spy the runs with their input sizes.
    SP<SpyFactory> spy{new SpyFactory(recording)};
    SP<IOneInputEffectVideo> effect{CreateOilPaint(spy, Frames())};

    SP<IDataVideo> Run(const SettingsEffectOilPaint& s, SP<IDataVideo> frame)
    {
        effect->SetSettings(s);
        effect->Process(frame);
        return frame;
    }
    std::vector<SpiedRun> Painted() const { return spy->log->Of(SettingsEffectOilPaint::CLASS_ID); }
};

TEST(OilPaintTest, PaintsLargeFramesHalved)
{
    struct Case
    {
        std::uint32_t width, height;
        std::uint32_t paintedWidth, paintedHeight;
        std::size_t resizes;
    };
    // 5001 x 4097 is painted at a quarter, 5001 / 4 = 1250 and 4097 / 4 = 1024 rounded down, yet
    // with only two resizes: one down and one back up. A height of 5000 alone does not trigger
    // shrinking when the width is 2048.
    for (const Case& c : {Case{4000, 3000, 2000, 1500, 2}, Case{5001, 4097, 1250, 1024, 2},
                          Case{2048, 5000, 2048, 5000, 0}, Case{300, 201, 300, 201, 0}}) {
        SCOPED_TRACE(c.width);
        OilFixture f;
        const SP<IDataVideo> frame = f.Run(SettingsEffectOilPaint(1, 1.0f), Plain(c.width, c.height));
        const auto painted = f.Painted();
        ASSERT_EQ(painted.size(), 1u);
        EXPECT_EQ(painted[0].in.width, c.paintedWidth);
        EXPECT_EQ(painted[0].in.height, c.paintedHeight);
        EXPECT_EQ(f.spy->log->Of(SettingsResizer::CLASS_ID).size(), c.resizes);
        EXPECT_EQ(frame->GetFrameInfo()->width, c.width);
        EXPECT_EQ(frame->GetFrameInfo()->height, c.height);
    }
}

// The painter is the runtime's "IMAGEMAGICK_IMPL" and gets the settings as they are; frames 1001 and 1002
// wide share one configuration.
TEST(OilPaintTest, HandsTheSettingsToThePainter)
{
    OilFixture f;
    // Checked before any frame is run: the painter is requested when the effect is created.
    EXPECT_EQ(f.recording->GetImplNames().at(0), ImplRudidNames::IMAGEMAGICK);
    f.Run(SettingsEffectOilPaint(3, 2.5f), Plain(1001, 800));
    f.Run(SettingsEffectOilPaint(3, 2.5f), Plain(1002, 800));
    const auto given = f.recording->GetJournal().SettingsOf<SettingsEffectOilPaint>(0);
    // One configuration but two painted frames: the width change from 1001 to 1002 must not cause
    // a new setup.
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0]->Radius, 3);
    EXPECT_FLOAT_EQ(given[0]->Sigma, 2.5f);
    EXPECT_EQ(f.Painted().size(), 2u);
    EXPECT_EQ(ProcessedCount(*f.effect), 2u);
}

TEST(OilPaintTest, RadiusZeroIsEmpty)
{
    OilFixture f;
    // A default-constructed setting does paint; it is the explicit radius 0 below that turns the
    // effect off.
    EXPECT_FALSE(SettingsEffectOilPaint().IsEmpty());
    const SP<IDataVideo> original = Plain(40, 30);
    const auto before = AllSamples(*original);
    const SP<IDataVideo> frame = f.Run(SettingsEffectOilPaint(0, 1.0f), original);
    EXPECT_EQ(frame, original);
    EXPECT_EQ(AllSamples(*frame), before);
    // The painter is not called at all, rather than called with a radius that changes nothing.
    EXPECT_TRUE(f.Painted().empty());
}

// What the user sees: the painter changes a picture with detail.
TEST(OilPaintTest, PaintsThePicture)
{
    RegisterImageFx();
    // Strong variation between neighbours matters here, as smoothing a flat picture could return
    // the same bytes.
    const SP<IDataVideo> noisy = MakePacked(PIX_FMT_BGR24, 64, 48, [](std::uint32_t x, std::uint32_t y) {
        const int v = static_cast<int>((x * 37 + y * 91 + x * y * 13) % 256);
        return std::vector<int>{v, 255 - v, 128};
    });
    const auto before = AllSamples(*noisy);
    const SP<IDataVideo> frame = RunOnce(&CreateOilPaint, SettingsEffectOilPaint(3, 1.0f), noisy);
    EXPECT_NE(AllSamples(*frame), before);
    EXPECT_EQ(frame->GetFrameInfo()->width, 64u);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
