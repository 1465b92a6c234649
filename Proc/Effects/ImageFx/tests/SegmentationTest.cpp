/*
 * Checks the segmentation effect, which takes an image and a hint mask and turns the frame it is
 * given into a grey mask of object and background. The helpers build a two-colour image, matching
 * hints and the expected mask, so that results can be compared byte for byte. Each test creates
 * its own effect, applies settings before processing and reads the mask from the frame reference
 * that Process updates. The tests on flat colours cover the modes that read hints, along with
 * errors, transparency, morphology and kept hints. The fixture at the end covers mode 0 with
 * generated models and is skipped when these cannot be prepared.
 */
#include "../../../Neural/tests/NeuralTestSupport.h"
#include "ColourEffectsTestSupport.h"
#include "SubEffectSpy.h"

#include <ImageFx/Effects/Segmentation.h>

#include <PictureParams/SettingsEffectMorphology.h>
#include <PictureParams/SettingsEffectSegmentation.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

constexpr std::uint32_t kW = 48;
constexpr std::uint32_t kH = 24;
// The split is off centre, 20 object columns against 28, so a mask that is mirrored or simply cut
// in half does not pass.
constexpr std::uint32_t kSplit = 20;  // columns left of it are the object's colour

// Everything but the mode keeps its default, so a test states only the fields it depends on.
SettingsEffectSegmentation Mode(int mode)
{
    SettingsEffectSegmentation settings;
    settings.Mode = mode;
    return settings;
}

// Two flat colours split at kSplit, BGRA with the alpha alpha(x, y).
SP<IDataVideo> TwoRegions(const std::function<int(std::uint32_t, std::uint32_t)>& alpha = nullptr)
{
    // An empty alpha function means opaque. The colours are flat and far apart, so the only edge a
    // segmentation can find lies between columns 19 and 20.
    return MakePacked(PIX_FMT_BGRA, kW, kH, [&](std::uint32_t x, std::uint32_t y) {
        const int a = alpha ? alpha(x, y) : 255;
        return x < kSplit ? std::vector<int>{40, 60, 210, a} : std::vector<int>{200, 120, 30, a};
    });
}

SP<IDataVideo> Hints(const std::function<int(std::uint32_t, std::uint32_t)>& value)
{
    // GRAY8 has a single plane, so the plane index passed to the callback is ignored.
    return MakeFrame(PIX_FMT_GRAY8, kW, kH,
                     [&](int, std::uint32_t x, std::uint32_t y) { return value(x, y); });
}

// Object hints in the first five columns, background hints in the last five, the rest unmarked (128).
SP<IDataVideo> EdgeHints()
{
    // The marked columns are 0 to 4 and 43 to 47. Both bands lie well inside their own colour,
    // which leaves columns 5 to 42 for the effect to decide.
    return Hints([](std::uint32_t x, std::uint32_t) { return x < 5 ? 255 : x >= kW - 5 ? 0 : 128; });
}

// Builds the expected mask row by row, the order in which Samples is compared with it. The
// optional predicate can only take pixels away from the object; to the right of the split the
// value is 0 whatever it returns.
std::vector<std::uint8_t> Split(std::uint8_t object,
                                const std::function<bool(std::uint32_t, std::uint32_t)>& inside = nullptr)
{
    std::vector<std::uint8_t> mask;
    for (std::uint32_t y = 0; y < kH; ++y)
        for (std::uint32_t x = 0; x < kW; ++x)
            mask.push_back(x < kSplit && (!inside || inside(x, y)) ? object : 0);
    return mask;
}

// The frame pointer is taken by value because Process may replace it. The caller's pointer
// therefore still refers to the frame passed in, and the returned one refers to the mask.
SP<IDataVideo> Segment(const SP<ITwoInputEffectVideo>& effect, SP<IDataVideo> frame,
                       const SP<IDataVideo>& hints)
{
    effect->Process(frame, hints);
    return frame;
}

// Without settings the effect is left exactly as the factory made it, which is how the tests reach
// the defaults.
SP<ITwoInputEffectVideo> NewSegmentation(const SettingsEffectSegmentation* settings = nullptr)
{
    SP<ITwoInputEffectVideo> effect = CreateSegmentation(Effects(), Frames());
    if (settings)
        effect->SetSettings(*settings);
    return effect;
}

TEST(SegmentationTest, StartsWithTheGraphCutAndResetsToTheDefaults)
{
    const SP<ITwoInputEffectVideo> effect = NewSegmentation();
    EXPECT_TRUE(dynamic_cast<const SettingsEffectSegmentation&>(effect->GetSettingsBase()) ==
                SettingsEffectSegmentation());
    const SP<IDataVideo> mask = Segment(effect, TwoRegions(), EdgeHints());
    EXPECT_EQ(mask->GetPixelFormat(), PIX_FMT_GRAY8);
    EXPECT_EQ(Samples(*mask, 0), Split(255));

    // Mode, object value and morphology size all move away from the defaults, so the comparison
    // after Reset fails if any one of them is left behind.
    SettingsEffectSegmentation other = Mode(3);
    other.Value3 = 77;
    other.MorphologySize = 2;
    effect->SetSettings(other);
    effect->Reset();
    EXPECT_TRUE(dynamic_cast<const SettingsEffectSegmentation&>(effect->GetSettingsBase()) ==
                SettingsEffectSegmentation());
}

// Hints without both values are the answer themselves, in every mode that reads hints.
TEST(SegmentationTest, HintsWithoutBothValuesComeBackAsTheyAre)
{
    // One mask holds 255 and 128, the other 0 and 128. Each lacks one of the two marks, so there
    // is nothing to separate.
    const SP<IDataVideo> objectOnly = Hints([](std::uint32_t x, std::uint32_t) { return x < 5 ? 255 : 128; });
    const SP<IDataVideo> backgroundOnly =
        Hints([](std::uint32_t x, std::uint32_t) { return x < 5 ? 0 : 128; });
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        const SettingsEffectSegmentation settings = Mode(mode);
        for (const SP<IDataVideo>& hints : {objectOnly, backgroundOnly}) {
            const SP<IDataVideo> result = Segment(NewSegmentation(&settings), TwoRegions(), hints);
            // The answer has equal bytes but must be a different frame, so later changes to the
            // result cannot reach the caller's hints.
            EXPECT_NE(result.get(), hints.get());
            EXPECT_EQ(Samples(*result, 0), Samples(*hints, 0));
        }
    }
}

TEST(SegmentationTest, EveryHintModeFindsTheObject)
{
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        SettingsEffectSegmentation settings = Mode(mode);
        // Value3 is the grey level written for object pixels. Using 200 instead of 255 shows that
        // it comes from the settings and not from the hint value.
        settings.Value3 = 200;
        const SP<IDataVideo> mask = Segment(NewSegmentation(&settings), TwoRegions(), EdgeHints());
        ASSERT_EQ(mask->GetPixelFormat(), PIX_FMT_GRAY8);
        EXPECT_EQ(Samples(*mask, 0), Split(200));
    }
}

TEST(SegmentationTest, HintModesNeedAHintMaskOfTheImagesSize)
{
    // One column too narrow, 47 against 48, with both hint values present, so the size is the only
    // reason to refuse it.
    const SP<IDataVideo> wrongSize = MakeFrame(
        PIX_FMT_GRAY8, kW - 1, kH, [](int, std::uint32_t x, std::uint32_t) { return x < 5 ? 255 : 0; });
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        const SettingsEffectSegmentation settings = Mode(mode);
        const SP<ITwoInputEffectVideo> effect = NewSegmentation(&settings);
        const SP<IDataVideo> image = TwoRegions();
        const std::vector<std::vector<std::uint8_t>> before = AllSamples(*image);
        // The first entry is a null pointer, the second the narrow mask. Both go through the same
        // effect and image, so the second round also relies on the first having changed nothing.
        for (const SP<IDataVideo>& hints : {SP<IDataVideo>(), wrongSize}) {
            SP<IDataVideo> frame = image;
            EXPECT_THROW(effect->Process(frame, hints), EffectException);
            // A failed call must leave both the caller's pointer and the pixels as they were.
            EXPECT_EQ(frame.get(), image.get());
            EXPECT_EQ(AllSamples(*frame), before);
        }
    }
}

TEST(SegmentationTest, TransparentPixelsAreNeverObject)
{
    // Alpha 0 in a band of the object, alpha 1 just below it still counts.
    const auto alpha = [](std::uint32_t x, std::uint32_t y) {
        // The band is columns 8 to 11, beyond the hinted columns 0 to 4. Rows 0 to 11 get alpha 0
        // and drop out of the mask, while rows 12 to 23 get alpha 1 and stay, so only a fully
        // transparent pixel is excluded.
        return x >= 8 && x < 12 ? (y < 12 ? 0 : 1) : 255;
    };
    const SP<IDataVideo> mask = Segment(NewSegmentation(), TwoRegions(alpha), EdgeHints());
    EXPECT_EQ(Samples(*mask, 0),
              Split(255, [](std::uint32_t x, std::uint32_t y) { return !(x >= 8 && x < 12 && y < 12); }));
}

TEST(SegmentationTest, TheMorphologyWorksOnAFramedMask)
{
    // The spy wraps the real factory, so the sub-effects still do their work while their runs are
    // logged.
    const SP<SpyFactory> spy(new SpyFactory(Effects()));
    const SP<ITwoInputEffectVideo> effect = CreateSegmentation(spy, Frames());
    SettingsEffectSegmentation settings;
    settings.MorphologySize = 3;
    effect->SetSettings(settings);
    SP<IDataVideo> frame = TwoRegions();
    effect->Process(frame, EdgeHints());
    const std::vector<SpiedRun> runs = spy->log->Of(SettingsEffectMorphology::CLASS_ID);
    ASSERT_EQ(runs.size(), 1u);
    // A size of 3 adds a frame of 3 pixels on each side: 48 + 6 = 54 wide and 24 + 6 = 30 high.
    // The frame must be gone again from the final mask, as the next checks require.
    EXPECT_EQ(runs[0].in.width, kW + 6);
    EXPECT_EQ(runs[0].in.height, kH + 6);
    EXPECT_EQ(frame->GetFrameInfo()->width, kW);
    EXPECT_EQ(frame->GetFrameInfo()->height, kH);
    // A closing of a clean split keeps it.
    EXPECT_EQ(Samples(*frame, 0), Split(255));
    // Without a size the morphology is not run.
    const SP<SpyFactory> quiet(new SpyFactory(Effects()));
    SP<IDataVideo> plain = TwoRegions();
    CreateSegmentation(quiet, Frames())->Process(plain, EdgeHints());
    EXPECT_TRUE(quiet->log->Of(SettingsEffectMorphology::CLASS_ID).empty());
}

TEST(SegmentationTest, KeptHintsAreWrittenOverTheResult)
{
    SettingsEffectSegmentation settings;
    settings.Flag1 = true;
    settings.Value3 = 100;
    // A stray hint 9 in the background region and the object hints (255) show; background hints (0) do not.
    const SP<IDataVideo> hints = Hints([](std::uint32_t x, std::uint32_t y) {
        return x < 5 ? 255 : x >= kW - 5 ? 0 : x == 30 && y == 3 ? 9 : 128;
    });
    const std::vector<std::uint8_t> mask =
        Samples(*Segment(NewSegmentation(&settings), TwoRegions(), hints), 0);
    const std::vector<std::uint8_t> hintBytes = Samples(*hints, 0);
    std::vector<std::uint8_t> expected = Split(100);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Any nonzero hint byte replaces the result, and that includes the unmarked 128. Column 10
        // therefore expects 128 rather than 100, pixel (30, 3) expects 9, and columns 43 to 47
        // keep the 0 of the mask.
        if (hintBytes[i] != 0)
            expected[i] = hintBytes[i];
    }
    EXPECT_EQ(mask, expected);
}

TEST(SegmentationTest, AnUnknownModeKeepsTheImplementationWithTheNewSettings)
{
    SettingsEffectSegmentation settings = Mode(2);
    const SP<ITwoInputEffectVideo> effect = NewSegmentation(&settings);
    // No implementation belongs to mode 5, so the one chosen for mode 2 stays in use. The other
    // fields must still arrive: Value1 is now the object hint, Value2 the background hint and
    // Value3 the output level.
    settings.Mode = 5;
    settings.Value1 = 7;
    settings.Value2 = 9;
    settings.Value3 = 50;
    effect->SetSettings(settings);
    const SP<IDataVideo> hints = Hints([](std::uint32_t x, std::uint32_t) {
        // The marks are the new values 7 and 9, so the expected split with 50 appears only if all
        // three new values are used.
        return x < 5 ? 7 : x >= kW - 5 ? 9 : 128;
    });
    EXPECT_EQ(Samples(*Segment(effect, TwoRegions(), hints), 0), Split(50));
}

// The hint mask may come first with the image second: the mask then also lands in the hint frame itself.
TEST(SegmentationTest, HintsFirstAreAnsweredInPlace)
{
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        const SettingsEffectSegmentation settings = Mode(mode);
        const SP<IDataVideo> hints = EdgeHints();
        // Both pointers start on the same frame. Process may redirect this one, while the other
        // keeps showing what happened to the original hint frame.
        SP<IDataVideo> frame = hints;
        NewSegmentation(&settings)->Process(frame, TwoRegions());
        EXPECT_EQ(Samples(*frame, 0), Split(255));
        EXPECT_EQ(Samples(*hints, 0), Split(255));
    }
}

// Mode 0 runs the catalogue's segmentation model: a generated one answering 0.95 (object) on the left half
// of its 512 x 512 map and 0.9 (229 of 255, not object) on the right.
class NeuralSegmentationTest : public ::testing::Test
{
protected:
    // Prepares the models once for the whole suite. An empty s_unavailable means that all is well
    // so far; each later step runs only in that case, so the first reason for failure is the one
    // reported.
    static void SetUpTestSuite()
    {
        s_environment = new Neural::Testing::ModelsOfVersion3();
        s_unavailable = s_environment->Models().Unavailable();
        const std::string& folder = s_environment->Models().Libraries();
        if (s_unavailable.empty())
            s_unavailable =
                Neural::Testing::WriteDetectorModels(folder, ":/testmodels/make_wrapper_models.py");
        if (s_unavailable.empty())
            Neural::Testing::InstallModel(folder, "segment_halves", "DeepSegmentor512");
    }
    static void TearDownTestSuite()
    {
        delete s_environment;
        s_environment = nullptr;
    }
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so it never meets a missing model.
        if (!s_unavailable.empty())
            GTEST_SKIP() << s_unavailable;
    }

    static Neural::Testing::ModelsOfVersion3* s_environment;
    static std::string s_unavailable;
};

Neural::Testing::ModelsOfVersion3* NeuralSegmentationTest::s_environment = nullptr;
std::string NeuralSegmentationTest::s_unavailable;

TEST_F(NeuralSegmentationTest, ThresholdsTheModelsMapAtTheImagesSize)
{
    const SettingsEffectSegmentation settings = Mode(0);
    const SP<ITwoInputEffectVideo> effect = NewSegmentation(&settings);
    struct Size
    {
        std::uint32_t w, h;
    };
    // A second size reconfigures the resizer; going back to the first works as well.
    for (const Size size : {Size{64, 32}, Size{40, 50}, Size{64, 32}}) {
        SCOPED_TRACE(size.w);
        const SP<IDataVideo> image =
            MakePacked(PIX_FMT_BGR24, size.w, size.h, [](std::uint32_t x, std::uint32_t y) {
                // The factors keep the samples within a byte at the sizes used: at most 63 * 3 =
                // 189 and 49 * 4 = 196.
                return std::vector<int>{static_cast<int>(x * 3), static_cast<int>(y * 4), 90};
            });
        // Mode 0 accepts null hints, whereas modes 1 to 3 throw on them.
        const SP<IDataVideo> mask = Segment(effect, image, nullptr);
        ASSERT_EQ(mask->GetPixelFormat(), PIX_FMT_GRAY8);
        ASSERT_EQ(mask->GetFrameInfo()->width, size.w);
        ASSERT_EQ(mask->GetFrameInfo()->height, size.h);
        for (std::uint32_t y = 0; y < size.h; ++y) {
            for (std::uint32_t x = 0; x < size.w; ++x) {
                const int value = Sample(*mask, 0, x, y);
                ASSERT_TRUE(value == 0 || value == 255) << x << "," << y;
                // Resizing the map may blur the step in the middle, so a few columns there may
                // take either value. At width 64, columns 0 to 29 must be object, 34 to 63 must be
                // background, and 30 to 33 are free.
                if (x + 2 < size.w / 2) {
                    ASSERT_EQ(value, 255) << x << "," << y;
                }
                if (x > size.w / 2 + 1) {
                    // The right half answers 0.9, so this holds only if the threshold lies above
                    // 229; a cut at one half would mark the whole image as object.
                    ASSERT_EQ(value, 0) << x << "," << y;
                }
            }
        }
        // Hints are not read.
        const SP<IDataVideo> hints =
            MakeFrame(PIX_FMT_GRAY8, size.w, size.h,
                      [](int, std::uint32_t x, std::uint32_t) { return x % 2 == 0 ? 255 : 0; });
        EXPECT_EQ(Samples(*Segment(effect, image, hints), 0), Samples(*mask, 0));
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
