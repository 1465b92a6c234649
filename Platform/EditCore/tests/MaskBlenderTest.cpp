/*
 * Checks that a mask blender mixes an effect's result into a frame with the weight that selection,
 * level and shape mask give each pixel. In the tests of the weight table, the foreign pixel format
 * and the package blend value, a plain runner renders the full effect, a runner with the blender
 * stage renders the blend, and ExpectBlend recomputes the mix from source, full effect and
 * expected weight. Those weights are formulas over pixel coordinates that mirror the synthetic
 * selections and the ellipse, so the two must change together. The other tests call Weights and
 * Lerp directly and compare checksums, frame pointers, single pixels or exceptions.
 */
#include "DocumentTestSupport.h"

#include "Render/EffectRunner.h"
#include "Render/MaskBlender.h"

#include <EditCore/Effects/BlurSettings.h>
#include <EditCore/Effects/ColorspaceConverterSettings.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Effects/VibranceSettings.h>

#include <PictureParams/ImplRudidNames.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

// Wide enough for several bands of rows, small enough for a debug build.
constexpr std::uint32_t WIDTH = 600;
// Neither side is a multiple of 16: the frame is 37.5 by 62.5 blocks of 16 pixels, so the last
// block column and the last block row are partial ones.
constexpr std::uint32_t HEIGHT = 1000;

// Wraps the blender so that it can stand in an effect list or package like any other effect. The
// returned pointer owns the wrapper.
IEffectSettings::Ptr BlenderEffect(const SettingsEffectMaskBlender& blender)
{
    return IEffectSettings::Ptr(new EffectsPackageWithBrushSettings(blender));
}

// The effects of the list on source.
SP<Proc::IDataVideo> RunList(EffectRunner& runner, const IEffectSettings::List& effects,
                             const SP<Proc::IDataVideo>& source,
                             const EffectRunner::Context& context = EffectRunner::Context())
{
    return runner.Run(effects, source, context);
}

// A runner that renders mask blenders with the stage, as the document's do.
class StageRunner
{
public:
    // The stage is registered under the blender's class id before any run. The plain EffectRunner
    // objects in the tests go without it, because they only render ordinary effects as the
    // reference.
    StageRunner() { runner.SetCoreStage(SettingsEffectMaskBlender::CLASS_ID, MaskBlender::Stage()); }
    EffectRunner runner;
};

// Every channel of every pixel: expected = (effect * w + source * (255 - w) + 127) / 255 for the case's
// weight w (-1: not checked), within tolerance.
void ExpectBlend(const Proc::IDataVideo& result, const Proc::IDataVideo& source,
                 const Proc::IDataVideo& effect, const std::function<int(int, int)>& weight, int tolerance,
                 const std::string& name)
{
    const cv::Mat out = PixelsOf(result);
    const cv::Mat in = PixelsOf(source);
    const cv::Mat full = PixelsOf(effect);
    // An ASSERT leaves only this helper, not the calling test, which goes on with its next case.
    // It must come before the loops, since they index the source with the result's coordinates.
    ASSERT_EQ(out.size(), in.size()) << name;
    // Stops the scan soon after five mismatches, so a wholly wrong frame doesn't flood the log
    // with 600,000 pixels. The limit is tested per pixel, not per channel, so the last pixel still
    // reports all its channels.
    int failures = 0;
    for (int y = 0; y < out.rows && failures < 5; ++y) {
        for (int x = 0; x < out.cols && failures < 5; ++x) {
            const int w = weight(x, y);
            if (w < 0)
                continue;
            for (int c = 0; c < 4; ++c) {
                // The at<cv::Vec4b> access converts nothing, so all three frames must hold four
                // 8-bit channels per pixel.
                const int e = full.at<cv::Vec4b>(y, x)[c];
                const int s = in.at<cv::Vec4b>(y, x)[c];
                // Adding 127 before the integer division rounds to the nearest value. With e =
                // 200, s = 100 and w = 128 the sum is 25600 + 12700 + 127 = 38427, and 38427 / 255
                // gives 150 (exactly 150.2).
                const int expected = (e * w + s * (255 - w) + 127) / 255;
                const int got = out.at<cv::Vec4b>(y, x)[c];
                // At the weights 0 and 255 no rounding can occur, so the pixel must equal source
                // or effect exactly, whatever tolerance the case names. The tolerance thus only
                // matters for weights from 1 to 254.
                const int allowed = (w == 0 || w == 255) ? 0 : tolerance;
                if (std::abs(got - expected) > allowed) {
                    ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") channel " << c << " is "
                                  << got << ", expected " << expected << " (weight " << w << ")";
                    ++failures;
                }
            }
        }
    }
}

// The kinds of selection a case can ask for. SelectionOf paints them; the weight formulas in
// WeightCases and PackageBlendValue repeat their geometry.
enum class Selection
{
    None,       // null
    Unmarked,   // every byte 0
    Half,       // left half 255
    Soft,       // left half 128
    Indexed,    // left half: top third mark 1, middle third mark 2, bottom third plain 200
    SmallHalf,  // left half 255, at half the frame's size
    Box,        // 255 in a small box whose sides lie off the 16-pixel grid, 0 around it
    Speckles    // 200 on single pixels of a few rows, 0 elsewhere
};

// The box is 144 x 22 pixels, with its right and bottom limits exclusive. Its left side, 37 = 2 *
// 16 + 5, and its top, 411 = 25 * 16 + 11, fall inside blocks, so the border blocks hold both
// marked and unmarked pixels.
bool InBox(int x, int y)
{
    return x >= 37 && x < 181 && y >= 411 && y < 433;
}

// Marks 132 single pixels: the 11 rows 5, 102, ... 975 and in each the 12 columns 7, 60, ... 590.
// Most rows stay empty, and each marked pixel has only unmarked neighbours.
bool OnSpeckle(int x, int y)
{
    return y % 97 == 5 && x % 53 == 7;
}

// Paints the selection at the frame's size, except for None, which gives null, and SmallHalf. The
// same predicates InBox and OnSpeckle serve the expected weights, so painted and expected pixels
// can't drift apart.
SP<Proc::IDataVideo> SelectionOf(Selection kind)
{
    const int w = static_cast<int>(WIDTH);
    const int h = static_cast<int>(HEIGHT);
    switch (kind) {
        case Selection::None:
            return nullptr;
        case Selection::Unmarked:
            return MakeSelection(WIDTH, HEIGHT, [](int, int) { return 0; });
        case Selection::Half:
            return MakeSelection(WIDTH, HEIGHT, [w](int x, int) { return x < w / 2 ? 255 : 0; });
        case Selection::Soft:
            return MakeSelection(WIDTH, HEIGHT, [w](int x, int) { return x < w / 2 ? 128 : 0; });
        case Selection::Indexed:
            return MakeSelection(WIDTH, HEIGHT, [w, h](int x, int y) {
                if (x >= w / 2)
                    return 0;
                // With a height of 1000 the integer thirds are rows 0 to 332, 333 to 665 and 666
                // to 999. The index cases use the same h / 3 and 2 * h / 3, so the limits agree to
                // the row.
                return y < h / 3 ? 1 : y < 2 * h / 3 ? 2 : 200;
            });
        case Selection::SmallHalf:
            // In the 300 x 500 mask the edge lies at column 150. Doubled to the frame's size that
            // is column 300, the same edge as Half, which lets the case reuse its weight formula.
            return MakeSelection(WIDTH / 2, HEIGHT / 2, [w](int x, int) { return x < w / 4 ? 255 : 0; });
        case Selection::Box:
            return MakeSelection(WIDTH, HEIGHT, [](int x, int y) { return InBox(x, y) ? 255 : 0; });
        case Selection::Speckles:
            return MakeSelection(WIDTH, HEIGHT, [](int x, int y) { return OnSpeckle(x, y) ? 200 : 0; });
    }
    return nullptr;
}

// The radius of the test ellipse (centre of the frame, half-axes a quarter of width and height) at the
// centre of pixel (x, y).
double EllipseRadius(int x, int y)
{
    // Adding 0.5 measures from the pixel's centre. The half-axes are 150 and 250 pixels, so a
    // radius of 1 is the ellipse's edge and a pixel 300 columns from the centre has a radius of 2.
    const double u = (x + 0.5 - WIDTH * 0.5) / (WIDTH * 0.25);
    const double v = (y + 0.5 - HEIGHT * 0.5) / (HEIGHT * 0.25);
    return std::sqrt(u * u + v * v);
}

// Sets a centred ellipse that spans half the frame in each direction, which is the one
// EllipseRadius measures. The weight is full up to radius 1 and falls to 0 at the radius given by
// threshold, so 1.0 makes a hard edge.
void SetEllipse(SettingsEffectMaskBlender& blender, double threshold)
{
    blender.ShapeMask.Shape = 1;
    blender.ShapeMask.X = 0.5;
    blender.ShapeMask.Y = 0.5;
    blender.ShapeMask.Width = 0.5;
    blender.ShapeMask.Height = 0.5;
    blender.ShapeMask.Foreground = 255;
    blender.ShapeMask.Background = 0;
    blender.ShapeMask.Threshold = threshold;
}

// One row of the table: how the blender is set up, which selection the run gets and what weight
// each pixel should then have.
struct WeightCase
{
    const char* name;
    Selection selection;
    // Applied to a freshly constructed blender, so whatever a case doesn't set keeps its default.
    // The effects are filled in afterwards by the test.
    std::function<void(SettingsEffectMaskBlender&)> setUp;
    // The expected weight of a pixel; -1 where it is not checked.
    std::function<int(int, int)> weight;
    int tolerance;
};

std::vector<WeightCase> WeightCases()
{
    const int w = static_cast<int>(WIDTH);
    const int h = static_cast<int>(HEIGHT);
    // The helpers return functions that outlive this call, so they capture w and value by copy.
    const auto left = [w](int value) { return [w, value](int x, int) { return x < w / 2 ? value : 0; }; };
    const auto everywhere = [](int value) { return [value](int, int) { return value; }; };
    // Leaves Level and SelectionIndex at their defaults. Cases that also change one of those need
    // a lambda of their own.
    const auto useSelection = [](SettingsEffectMaskBlender& b) { b.UseSelection = true; };
    return {
        {"selection: inside the effect, outside unchanged", Selection::Half, useSelection, left(255), 0},
        {"soft selection 128: half-way", Selection::Soft, useSelection, left(128), 1},
        {"selection of another size: scaled", Selection::SmallHalf, useSelection, left(255), 0},
        {"small box: rows and blocks around it unchanged", Selection::Box, useSelection,
         [](int x, int y) { return InBox(x, y) ? 255 : 0; }, 0},
        {"single pixels: only they change", Selection::Speckles, useSelection,
         [](int x, int y) { return OnSpeckle(x, y) ? 200 : 0; }, 1},
        {"small box at level 90", Selection::Box,
         [](SettingsEffectMaskBlender& b) {
             b.UseSelection = true;
             b.Level = 90;
         },
         [](int x, int y) { return InBox(x, y) ? 90 : 0; }, 1},
        {"index -1: marks full, plain values as they are", Selection::Indexed, useSelection,
         [w, h](int x, int y) { return x >= w / 2      ? 0
                                       : y < 2 * h / 3 ? 255
                                                       : 200; }, 1},
        {"index 2: only that mark", Selection::Indexed,
         [](SettingsEffectMaskBlender& b) {
             b.UseSelection = true;
             b.SelectionIndex = 2;
         },
         [w, h](int x, int y) { return x < w / 2 && y >= h / 3 && y < 2 * h / 3 ? 255 : 0; }, 0},
        {"without UseSelection: whole image", Selection::Half, [](SettingsEffectMaskBlender&) {},
         everywhere(255), 0},
        {"both switches, no selection: whole image", Selection::None,
         [](SettingsEffectMaskBlender& b) {
             b.UseSelection = true;
             b.WholeImageWithoutSelection = true;
         },
         everywhere(255), 0},
        {"both switches, selection without marks: whole image", Selection::Unmarked,
         [](SettingsEffectMaskBlender& b) {
             b.UseSelection = true;
             b.WholeImageWithoutSelection = true;
         },
         everywhere(255), 0},
        {"UseSelection alone, no selection: unchanged", Selection::None, useSelection, everywhere(0), 0},
        {"level scales", Selection::Half,
         [](SettingsEffectMaskBlender& b) {
             b.UseSelection = true;
             b.Level = 128;
         },
         left(128), 1},
        {"level 64 over the whole image", Selection::None, [](SettingsEffectMaskBlender& b) { b.Level = 64; },
         everywhere(64), 1},
        {"level weighing the source: 76 gives the effect 179", Selection::None,
         [](SettingsEffectMaskBlender& b) {
             // With LevelWeighsSource the level is the source's share, so the effect gets 255 - 76
             // = 179. By the same rule the default level in the next case leaves the effect 0, and
             // level 1 leaves it 254.
             b.Level = 76;
             b.LevelWeighsSource = true;
         },
         everywhere(179), 1},
        {"level weighing the source: 255 leaves the image", Selection::Half,
         [](SettingsEffectMaskBlender& b) {
             b.UseSelection = true;
             b.LevelWeighsSource = true;
         },
         everywhere(0), 0},
        {"level weighing the source: 1 nearly the whole effect in the selection", Selection::Half,
         [](SettingsEffectMaskBlender& b) {
             b.UseSelection = true;
             b.Level = 1;
             b.LevelWeighsSource = true;
         },
         left(254), 1},
        {"ellipse: inside the effect, outside unchanged", Selection::None,
         [](SettingsEffectMaskBlender& b) { SetEllipse(b, 1.0); },
         [](int x, int y) {
             // Pixels within 0.02 of the edge are left out, a ring of about 3 pixels to each side
             // horizontally and 5 vertically, so the case doesn't depend on how the edge itself is
             // rasterised.
             const double r = EllipseRadius(x, y);
             return r < 0.98 ? 255 : r > 1.02 ? 0 : -1;
         },
         0},
        {"ellipse with a soft edge to radius 3", Selection::None,
         [](SettingsEffectMaskBlender& b) { SetEllipse(b, 3.0); },
         [](int x, int y) {
             // The weight falls linearly from radius 1 to 3: at radius 2 it is 255 * (1 - 0.5) =
             // 127.5, rounded to 128. The frame's corners have a radius of about 2.82, so the
             // weight is still about 22 there.
             const double r = EllipseRadius(x, y);
             return r <= 1.0   ? 255
                    : r >= 3.0 ? 0
                               : static_cast<int>(std::lround(255.0 * (1.0 - (r - 1.0) / 2.0)));
         },
         2},
        {"ellipse limited by the selection", Selection::Half,
         [](SettingsEffectMaskBlender& b) {
             b.UseSelection = true;
             SetEllipse(b, 1.0);
         },
         [w](int x, int y) {
             const double r = EllipseRadius(x, y);
             // The selection is tested before the ring, so edge pixels in the unselected right
             // half are still checked, as 0.
             if (x >= w / 2 || r > 1.02)
                 return 0;
             return r < 0.98 ? 255 : -1;
         },
         0},
    };
}

// The stage blends a per-pixel effect (banded pass) and a blur (whole-image pass) through the selection,
// the level and the shape mask as the table expects.
TEST(MaskBlenderTest, BlendsThroughSelectionLevelAndShape)
{
    const SP<Proc::IDataVideo> source = MakePicture(WIDTH, HEIGHT);
    const std::uint32_t before = Checksum(*source);
    // Both effects go through the same table, so a case that fails for only one of them points to
    // the pass that renders it.
    for (const IEffectSettings::Ptr& effect : {Vibrance(80), Blur(3.0)}) {
        EffectRunner plain;
        const SP<Proc::IDataVideo> full = RunList(plain, {effect}, source);
        // If the effect left the picture as it was, source and full effect would be equal and
        // every weight would pass.
        ASSERT_NE(Checksum(*full), before) << effect->GetClassId() << " changes the picture";
        for (const WeightCase& test : WeightCases()) {
            SettingsEffectMaskBlender blender;
            test.setUp(blender);
            blender.Effects = {effect};
            StageRunner stage;
            EffectRunner::Context context;
            context.selectionMask = SelectionOf(test.selection);
            const SP<Proc::IDataVideo> result =
                RunList(stage.runner, {BlenderEffect(blender)}, source, context);
            ExpectBlend(*result, *source, *full, test.weight, test.tolerance,
                        std::string(test.name) + " (" + effect->GetClassId() + ")");
        }
    }
    // The source is shared by all runs, so a stage that wrote into its input would spoil the later
    // cases as well.
    EXPECT_EQ(Checksum(*source), before);
}

// Effects that hand back another pixel format are blended in the frame's own format.
TEST(MaskBlenderTest, AResultInAnotherFormatIsBlendedInTheFramesFormat)
{
    const SP<Proc::IDataVideo> source = MakePicture(WIDTH, HEIGHT);
    EffectRunner plain;
    const SP<Proc::IDataVideo> full = RunList(plain, {Vibrance(80)}, source);
    // The converter ends the list, so the stage gets BGR24 back, which has no alpha channel. The
    // reference is rendered without it, and all four channels are still compared.
    const IEffectSettings::Ptr toBgr(
        new ColorspaceConverterSettings(Proc::SettingsColorspaceConverter({Proc::PIX_FMT_BGR24}, false)));
    SettingsEffectMaskBlender blender;
    blender.Level = 128;
    blender.Effects = {Vibrance(80), toBgr};
    StageRunner stage;
    const SP<Proc::IDataVideo> result = RunList(stage.runner, {BlenderEffect(blender)}, source);
    ASSERT_EQ(result->GetPixelFormat(), source->GetPixelFormat());
    ExpectBlend(
        *result, *source, *full, [](int, int) { return 128; }, 1, "level 128 through BGR24");
}

// A weight of 0 everywhere hands the frame back without running the effects; 255 everywhere gives the
// effects' result; Weights reports both as uniform.
TEST(MaskBlenderTest, UniformWeightsSkipTheBlend)
{
    const SP<Proc::IDataVideo> source = MakePicture(WIDTH, HEIGHT);
    SettingsEffectMaskBlender nothing;
    nothing.UseSelection = true;
    nothing.Effects = {Vibrance(50)};
    StageRunner stage;
    // Comparing pointers rather than checksums proves that the very same frame comes back, not an
    // equal copy.
    EXPECT_EQ(RunList(stage.runner, {BlenderEffect(nothing)}, source).get(), source.get());
    // Starts at a value Weights wouldn't report as a uniform weight, so the check for 0 can't pass
    // on an untouched variable.
    int uniform = -1;
    EXPECT_TRUE(MaskBlender::Weights(nothing, nullptr, WIDTH, HEIGHT, uniform).empty());
    EXPECT_EQ(uniform, 0);

    SettingsEffectMaskBlender whole;
    whole.Effects = {Vibrance(50)};
    EffectRunner plain;
    EXPECT_EQ(Checksum(*RunList(stage.runner, {BlenderEffect(whole)}, source)),
              Checksum(*RunList(plain, {Vibrance(50)}, source)));
    // An empty matrix means that one weight, returned in uniform, holds for all pixels. The half
    // selection is passed here but has no effect, because UseSelection is off.
    EXPECT_TRUE(MaskBlender::Weights(whole, SelectionOf(Selection::Half), WIDTH, HEIGHT, uniform).empty());
    EXPECT_EQ(uniform, 255);

    SettingsEffectMaskBlender half;
    half.UseSelection = true;
    const cv::Mat weights = MaskBlender::Weights(half, SelectionOf(Selection::Half), WIDTH, HEIGHT, uniform);
    ASSERT_EQ(weights.size(), cv::Size(WIDTH, HEIGHT));
    EXPECT_EQ(weights.at<std::uint8_t>(0, 0), 255);
    EXPECT_EQ(weights.at<std::uint8_t>(0, WIDTH - 1), 0);
}

// The one-pass banded render equals running the effects on the whole frame and blending it afterwards
// (Weights and Lerp), byte for byte, with pre-effects, uneven weights and uniform ones, and selections that
// leave most rows and blocks out (a small box, single pixels).
TEST(MaskBlenderTest, BandedPassEqualsWholeFramePass)
{
    const SP<Proc::IDataVideo> source = MakePicture(WIDTH, HEIGHT, 3);
    for (const Selection kind : {Selection::Indexed, Selection::Box, Selection::Speckles}) {
        const SP<Proc::IDataVideo> selection = SelectionOf(kind);
        // Three setups: selection, level and soft ellipse together; a level alone, which ignores
        // the selection and gives one uniform weight; and the bare selection at the default level.
        std::vector<SettingsEffectMaskBlender> blenders(3);
        blenders[0].UseSelection = true;
        blenders[0].Level = 200;
        SetEllipse(blenders[0], 2.0);
        blenders[1].Level = 100;
        blenders[2].UseSelection = true;
        for (SettingsEffectMaskBlender& blender : blenders) {
            blender.PreEffects = {Vibrance(-30)};
            blender.Effects = {Vibrance(70), Vibrance(-20)};
            StageRunner stage;
            EffectRunner::Context context;
            context.selectionMask = selection;
            const SP<Proc::IDataVideo> banded =
                RunList(stage.runner, {BlenderEffect(blender)}, source, context);

            EffectRunner plain;
            // The pre-effects apply to the whole frame, so their result, not the source, is what
            // the weights blend against. Where the weight is 0 the banded render must therefore
            // still show the pre-effects.
            const SP<Proc::IDataVideo> pre = RunList(plain, {Vibrance(-30)}, source);
            EffectRunner effects;
            const SP<Proc::IDataVideo> whole = RunList(effects, {Vibrance(70), Vibrance(-20)}, pre);
            int uniform = -1;
            const cv::Mat weights = MaskBlender::Weights(blender, selection, WIDTH, HEIGHT, uniform);
            // Lerp writes the blend into its first frame, so whole holds the full effects before
            // this call and the expected picture after it.
            MaskBlender::Lerp(*whole, *pre, weights, uniform);
            EXPECT_EQ(Checksum(*banded), Checksum(*whole))
                << "selection " << static_cast<int>(kind) << ", level " << blender.Level;
        }
    }
}

// The blend value of a package holding a mask blender applies after the blender: 255 gives the source,
// 0 the blender's result.
TEST(MaskBlenderTest, PackageBlendValue)
{
    const SP<Proc::IDataVideo> source = MakePicture(WIDTH, HEIGHT, 1);
    SettingsEffectMaskBlender blender;
    blender.UseSelection = true;
    blender.Effects = {Vibrance(90)};
    const SP<Proc::IDataVideo> selection = SelectionOf(Selection::Half);
    EffectRunner plain;
    const SP<Proc::IDataVideo> full = RunList(plain, {Vibrance(90)}, source);
    const int w = static_cast<int>(WIDTH);
    const struct
    {
        int blendValue;
        // The weight of the effect left of the middle.
        int inside;
    } cases[] = {{0, 255}, {255, 0}, {51, 204}};
    for (const auto& test : cases) {
        EffectsSettings package;
        package.GetEffects().push_back(BlenderEffect(blender));
        package.GetPackage().SetBlendValue(test.blendValue);
        StageRunner stage;
        EffectRunner::Context context;
        context.selectionMask = selection;
        const SP<Proc::IDataVideo> result = stage.runner.Run(package, source, context);
        ExpectBlend(
            *result, *source, *full, [&](int x, int) { return x < w / 2 ? test.inside : 0; }, 1,
            "blend value " + std::to_string(test.blendValue));
    }
}

// Lerp blends planar frames whose planes have the frame's size, and refuses subsampled ones.
TEST(MaskBlenderTest, LerpTakesFullSizePlanesOnly)
{
    // The frames here come straight from the factory and not from MakePicture, so the runtime is
    // started first.
    StartRuntime();
    Conf::FrameInfo info;
    info.width = 64;
    info.height = 32;
    const SP<Proc::IFactoryDataVideo> factory = Core::CoreManager::Instance().GetDataVideoFFFactory();
    const SP<Proc::IDataVideo> result = factory->CreateDataVideo(Proc::PIX_FMT_GBRP, &info);
    const SP<Proc::IDataVideo> source = factory->CreateDataVideo(Proc::PIX_FMT_GBRP, &info);
    result->Fill(Proc::Color{200, 200, 200, 255});
    source->Fill(Proc::Color{0, 0, 0, 255});
    cv::Mat weights(32, 64, CV_8UC1, cv::Scalar(0));
    weights.colRange(0, 32).setTo(255);
    // The uniform value of 0 is passed along with a filled map. The 200 expected on the left shows
    // that the map decides and the uniform value is then ignored.
    MaskBlender::Lerp(*result, *source, weights, 0);
    for (int p = 0; p < 3; ++p) {
        const Proc::ConstPlane plane = result->GetPlane(p);
        // The first argument is the column, the second the row: column 5 lies in neither check,
        // while columns 0 and 40 lie on either side of the map's edge at 32.
        EXPECT_EQ(*plane.GetOffsetPtr(0, 5), 200) << "plane " << p;
        EXPECT_EQ(*plane.GetOffsetPtr(40, 5), 0) << "plane " << p;
    }

    const SP<Proc::IDataVideo> subsampled = factory->CreateDataVideo(Proc::PIX_FMT_YUV420P, &info);
    const SP<Proc::IDataVideo> other = factory->CreateDataVideo(Proc::PIX_FMT_YUV420P, &info);
    // The chroma planes of YUV420P are 32 x 16 here, so a 64 x 32 map doesn't fit them. One
    // uniform weight with an empty map needs no per-pixel match, and the next line accepts it.
    EXPECT_THROW(MaskBlender::Lerp(*subsampled, *other, weights, 0), Proc::EffectException);
    EXPECT_NO_THROW(MaskBlender::Lerp(*subsampled, *other, cv::Mat(), 100));
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
