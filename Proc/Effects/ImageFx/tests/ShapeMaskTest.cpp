#include <Testing/RecordingEffects.h>
#include "ImageFxRuntime.h"
#include "SubEffectSpy.h"

#include <ImageFx/Effects/ShapeMask.h>

#include <PictureParams/SettingsEffectShapeMask.h>

#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

SP<IDataVideo> Photo(std::uint32_t width, std::uint32_t height, int format = PIX_FMT_BGR24)
{
    return MakeFrame(format, width, height, [](int, std::uint32_t x, std::uint32_t y) {
        return static_cast<int>((x * 7 + y * 3) % 256);
    });
}

SP<IDataVideo> Mask(const SettingsEffectShapeMask& settings, SP<IDataVideo> frame)
{
    return RunOnce(&CreateShapeMask, settings, std::move(frame));
}

// The mask value a shape and settings give at a distance e beyond the edge: the Hermite falloff, rounded
// and kept to the byte range.
int Falloff(const SettingsEffectShapeMask& s, double limit, double e)
{
    if (e <= 0)
        return s.Foreground;
    if (e >= limit - 1)
        return s.Background;
    const double u = e / (limit - 1);
    const double v = (2 * u * u * u - 3 * u * u + 1) * s.Foreground +
                     (u * u * u - 2 * u * u + u) * s.ForegroundTilt * (limit - 1) +
                     (-2 * u * u * u + 3 * u * u) * s.Background +
                     (u * u * u - u * u) * s.BackgroundTilt * (limit - 1);
    return static_cast<int>(std::clamp(std::trunc(v >= 0 ? v + 0.5 : v - 0.5), 0.0, 255.0));
}

std::set<int> Levels(const IDataVideo& mask)
{
    const std::vector<std::uint8_t> samples = Samples(mask, 0);
    return std::set<int>(samples.begin(), samples.end());
}

// Constant masks: every pixel holds one value, whatever the shape, and no resize runs.
TEST(ShapeMaskTest, ConstantMasksAreFilled)
{
    struct Case
    {
        const char* name;
        int shape;
        double width;
        double height;
        int foreground;
        int background;
        int expected;
    };
    const Case cases[] = {
        {"foreground equals background", 3, 0.5, 0.5, 77, 77, 77},
        {"no width", 1, 1e-6, 0.5, 255, 10, 10},
        {"no height", 3, 0.5, 0.0, 200, 30, 30},
        {"ellipse over the frame", 1, 3.0, 3.0, 222, 5, 222},
        {"square over the frame", 2, 2.5, 0.1, 190, 0, 190},
    };
    RegisterImageFx();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsEffectShapeMask s;
        s.Shape = c.shape;
        s.Width = c.width;
        s.Height = c.height;
        s.Foreground = static_cast<std::uint8_t>(c.foreground);
        s.Background = static_cast<std::uint8_t>(c.background);
        SP<RecordingFactory> factory(new RecordingFactory(Effects()));
        SP<IOneInputEffectVideo> effect = CreateShapeMask(factory, Frames());
        effect->SetSettings(s);
        SP<IDataVideo> frame = Photo(1200, 900);
        effect->Process(frame);
        EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_GRAY8);
        EXPECT_EQ(frame->GetFrameInfo()->width, 1200u);
        EXPECT_EQ(frame->GetFrameInfo()->height, 900u);
        EXPECT_EQ(Levels(*frame), std::set<int>{c.expected});
        EXPECT_TRUE(factory->GetJournal().Of(JournalEntry::Process).empty());
    }
}

// Along the horizontal axis of a centred ellipse the mask is the falloff of the distance beyond the edge;
// the threshold mode sets the outer limit, overshooting tilts are clamped.
TEST(ShapeMaskTest, FalloffFollowsTheCurveAcrossTheBand)
{
    struct Case
    {
        const char* name;
        int thresholdMode;
        double threshold;
        double limit;
        double foregroundTilt;
        double backgroundTilt;
    };
    const Case cases[] = {
        {"threshold as given", 0, 2.0, 2.0, 0.0, 0.0},
        {"threshold over the shorter side", 1, 1.0, 2.0, 0.0, 0.0},
        {"any other mode is 3", 2, 9.0, 3.0, 0.0, 0.0},
        {"overshooting tilts", 0, 2.0, 2.0, 900.0, -900.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsEffectShapeMask s;
        s.ThresholdMode = c.thresholdMode;
        s.Threshold = c.threshold;
        s.ForegroundTilt = c.foregroundTilt;
        s.BackgroundTilt = c.backgroundTilt;
        // 400 x 300: half-axes 100 and 75 around (200, 150); every pixel is evaluated.
        const SP<IDataVideo> mask = Mask(s, Photo(400, 300));
        ASSERT_EQ(mask->GetFrameInfo()->width, 400u);
        for (std::uint32_t x = 200; x < 400; x += 3) {
            const double r = (x - 200.0) / 100.0;
            const int expected = r <= 1 ? 255 : (r >= c.limit ? 0 : Falloff(s, c.limit, r - 1));
            EXPECT_EQ(Sample(*mask, 0, x, 150), expected) << "x " << x;
        }
    }
}

// With both tilts 0 the mask falls monotonically from Foreground to Background; a limit of at most 1 makes
// a hard edge.
TEST(ShapeMaskTest, SmoothstepAndHardEdge)
{
    SettingsEffectShapeMask smooth;
    const SP<IDataVideo> soft = Mask(smooth, Photo(300, 300));
    int previous = 256;
    std::set<int> seen;
    for (std::uint32_t x = 150; x < 300; ++x) {
        const int v = Sample(*soft, 0, x, 150);
        EXPECT_LE(v, previous) << "x " << x;
        previous = v;
        seen.insert(v);
    }
    EXPECT_GT(seen.size(), 20u);

    SettingsEffectShapeMask hard;
    hard.Threshold = 1.0;
    hard.Foreground = 200;
    hard.Background = 40;
    EXPECT_EQ(Levels(*Mask(hard, Photo(300, 200))), (std::set<int>{40, 200}));
}

// The mask is evaluated on a grid whose shorter side stays below 512 and resized to the frame's size
// rounded up to even, then cropped back.
TEST(ShapeMaskTest, LargeFramesAreEvaluatedOnAReducedGrid)
{
    struct Case
    {
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t gridWidth;  // 0: no resize
        std::uint32_t gridHeight;
        int targetWidth;
        int targetHeight;
    };
    const Case cases[] = {
        {700, 511, 0, 0, 0, 0},
        {1024, 768, 341, 256, 1024, 768},
        {1023, 767, 511, 383, 1024, 768},
    };
    RegisterImageFx();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SP<RecordingFactory> recording(new RecordingFactory(Effects()));
        SP<SpyFactory> spy(new SpyFactory(recording));
        SP<IOneInputEffectVideo> effect = CreateShapeMask(spy, Frames());
        effect->SetSettings(SettingsEffectShapeMask());
        SP<IDataVideo> frame = Photo(c.width, c.height);
        effect->Process(frame);
        EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_GRAY8);
        EXPECT_EQ(frame->GetFrameInfo()->width, c.width);
        EXPECT_EQ(frame->GetFrameInfo()->height, c.height);
        const std::vector<SpiedRun> resizes = spy->log->Of(SettingsResizer::CLASS_ID);
        if (c.gridWidth == 0) {
            EXPECT_TRUE(resizes.empty());
            continue;
        }
        ASSERT_EQ(resizes.size(), 1u);
        EXPECT_EQ(resizes[0].in.width, c.gridWidth);
        EXPECT_EQ(resizes[0].in.height, c.gridHeight);
        const auto given = recording->GetJournal().SettingsOf<SettingsResizer>(0);
        ASSERT_FALSE(given.empty());
        EXPECT_EQ(given.back()->Mode, SettingsResizer::MODE_SIZE);
        EXPECT_EQ(given.back()->Width, c.targetWidth);
        EXPECT_EQ(given.back()->Height, c.targetHeight);
        // The centre is inside the shape, the corner beyond the band.
        EXPECT_EQ(Sample(*frame, 0, c.width / 2, c.height / 2), 255);
        EXPECT_EQ(Sample(*frame, 0, 0, 0), 0);
    }
}

// Turning a circle changes nothing; a square turned by 45 degrees is a diamond.
TEST(ShapeMaskTest, RotationTurnsTheShape)
{
    SettingsEffectShapeMask circle;
    circle.Shape = 0;
    const std::vector<std::uint8_t> upright = Samples(*Mask(circle, Photo(240, 200)), 0);
    circle.RotationAngle = 33.0;
    const std::vector<std::uint8_t> turned = Samples(*Mask(circle, Photo(240, 200)), 0);
    ASSERT_EQ(turned.size(), upright.size());
    for (std::size_t i = 0; i < turned.size(); ++i)
        ASSERT_LE(std::abs(turned[i] - upright[i]), 1) << "sample " << i;

    SettingsEffectShapeMask square;
    square.Shape = 2;
    square.Threshold = 1.0;
    // Half side 50 around (100, 100).
    const SP<IDataVideo> straight = Mask(square, Photo(200, 200));
    EXPECT_EQ(Sample(*straight, 0, 145, 145), 255);
    EXPECT_EQ(Sample(*straight, 0, 165, 100), 0);
    square.RotationAngle = 45.0;
    const SP<IDataVideo> diamond = Mask(square, Photo(200, 200));
    EXPECT_EQ(Sample(*diamond, 0, 145, 145), 0);
    EXPECT_EQ(Sample(*diamond, 0, 165, 100), 255);
    EXPECT_EQ(Sample(*diamond, 0, 100, 165), 255);
}

// Frames of one size reuse the mask's geometry; a frame of another size gets its own, and settings given
// again (equal or not) are followed.
TEST(ShapeMaskTest, FollowsFrameSizeAndSettings)
{
    RegisterImageFx();
    SettingsEffectShapeMask s;
    s.Width = 0.3;
    SP<IOneInputEffectVideo> effect = CreateShapeMask(Effects(), Frames());
    effect->SetSettings(s);
    const auto run = [&](std::uint32_t w, std::uint32_t h) {
        SP<IDataVideo> frame = Photo(w, h);
        effect->Process(frame);
        return Samples(*frame, 0);
    };
    const std::vector<std::uint8_t> wide = run(300, 120);
    EXPECT_EQ(run(300, 120), wide);
    EXPECT_EQ(run(120, 300), Samples(*Mask(s, Photo(120, 300)), 0));
    effect->SetSettings(s);
    EXPECT_EQ(run(300, 120), wide);
    s.X = 0.2;
    effect->SetSettings(s);
    EXPECT_EQ(run(300, 120), Samples(*Mask(s, Photo(300, 120)), 0));
}

// Before any settings the effect draws the default ellipse; a shape outside 0 to 3 is refused and the
// settings before it stay.
TEST(ShapeMaskTest, DefaultsAtStartAndUnknownShapesRefused)
{
    RegisterImageFx();
    SP<IOneInputEffectVideo> effect = CreateShapeMask(Effects(), Frames());
    SP<IDataVideo> frame = Photo(200, 100);
    effect->Process(frame);
    EXPECT_EQ(Samples(*frame, 0), Samples(*Mask(SettingsEffectShapeMask(), Photo(200, 100)), 0));

    SettingsEffectShapeMask rectangle;
    rectangle.Shape = 3;
    effect->SetSettings(rectangle);
    for (const int shape : {-1, 4, 9}) {
        SettingsEffectShapeMask odd = rectangle;
        odd.Shape = shape;
        odd.X = 0.1;
        EXPECT_THROW(effect->SetSettings(odd), EffectException) << shape;
    }
    EXPECT_EQ(dynamic_cast<const SettingsEffectShapeMask&>(effect->GetSettingsBase()), rectangle);
    frame = Photo(200, 100);
    effect->Process(frame);
    EXPECT_EQ(Samples(*frame, 0), Samples(*Mask(rectangle, Photo(200, 100)), 0));
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
