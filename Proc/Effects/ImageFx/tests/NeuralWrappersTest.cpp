/*
 * Checks effects that run neural models by giving them tiny stand-alone models whose arithmetic is
 * known, so one output byte tells which model ran and in what order. A test installs models under
 * catalogue names in a shared folder, creates an effect, hands it that folder through its
 * settings, processes a one-colour frame and reads bytes or settings back. Where the inner steps
 * matter, a recording factory replaces the plain one and its journal shows what the sub-effects
 * were given. The model folder outlives a single test within a suite, so fixtures install or
 * remove the models they depend on first. Two further tests check the adjuster's arithmetic
 * without any model.
 */
#include "../../../Neural/tests/NeuralTestSupport.h"
#include "ImageFxRuntime.h"

#include "../src/Neural/AdjusterValues.h"

#include <ImageFx/Effects/DeepAdjuster.h>
#include <ImageFx/Effects/DeepAligner.h>
#include <ImageFx/Effects/DeepColorizer.h>
#include <ImageFx/Effects/DeepDenoiser.h>
#include <ImageFx/Effects/DeepEnhancer.h>
#include <ImageFx/Effects/DeepLumaUpscaler.h>
#include <ImageFx/Effects/DeepRestorer.h>
#include <ImageFx/Effects/DeepRestorerEx.h>
#include <ImageFx/Effects/DeepSuperResolutor.h>

#include <PictureParams/SettingsEffectDeepAdjuster.h>
#include <PictureParams/SettingsEffectDeepAligner.h>
#include <PictureParams/SettingsEffectDeepColorizer.h>
#include <PictureParams/SettingsEffectDeepDenoiser.h>
#include <PictureParams/SettingsEffectDeepEnhancer.h>
#include <PictureParams/SettingsEffectDeepLumaUpscaler.h>
#include <PictureParams/SettingsEffectDeepNeuralFragmentor.h>
#include <PictureParams/SettingsEffectDeepNeuralProcessor.h>
#include <PictureParams/SettingsEffectDeepRestorer.h>
#include <PictureParams/SettingsEffectDeepRestorerEx.h>
#include <PictureParams/SettingsEffectDeepSuperResolutor.h>

#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsEffectRotate.h>

#include <BaseRuntime/Exceptions/NeuralException.h>
#include <BaseRuntime/Progress/ProgressControllerStub.h>

#include <Testing/RecordingEffects.h>

#include <PathHelper/ResourcePaths.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using Creator = SP<IOneInputEffectVideo> (*)(const SP<const IEffectFactory>&,
                                             const SP<const IFactoryDataVideo>&);

// Base fixture, also inherited by the enhancer and adjuster/aligner fixtures. GoogleTest runs the
// suite set-up and tear-down for each of these suites, while the two static members below are one
// set shared by them all.
class NeuralWrappersTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The environment comes first, because Folder() and the availability check below read it.
        s_environment = new Neural::Testing::ModelsOfVersion3();
        RegisterImageFx();
        s_unavailable = s_environment->Models().Unavailable();
        // The string holds the reason why models cannot be used, and empty means they can. The
        // detector models are written only when the first check passed, and a failure there leaves
        // its own reason in the same string.
        if (s_unavailable.empty())
            s_unavailable =
                Neural::Testing::WriteDetectorModels(Folder(), ":/testmodels/make_wrapper_models.py");
    }
    // The pointer is cleared as well as deleted, since the next suite derived from this fixture
    // goes through set-up again with the same static member.
    static void TearDownTestSuite()
    {
        delete s_environment;
        s_environment = nullptr;
    }

    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so a machine that cannot make the
        // models reports the reason instead of a failure.
        if (!s_unavailable.empty())
            GTEST_SKIP() << s_unavailable;
    }

    static void RegisterImageFx() { Testing::RegisterImageFx(); }
    // Valid only between suite set-up and tear-down, as it dereferences s_environment.
    static const std::string& Folder() { return s_environment->Models().Libraries(); }
    static void Install(const std::string& model, const std::string& catalogueName)
    {
        Neural::Testing::InstallModel(Folder(), model, catalogueName);
    }

    // A BGR24 frame of one colour.
    static SP<IDataVideo> Plain(int blue, int green, int red, std::uint32_t width = 16,
                                std::uint32_t height = 8)
    {
        // The array follows the byte order of BGR24, blue first, so Plain(30, 90, 160) stores 30
        // at offset 0 and 160 at offset 2.
        return Neural::Testing::MakeBgr(width, height, [=](std::uint32_t, std::uint32_t) {
            return std::array<int, 3>{blue, green, red};
        });
    }

    // Here x counts bytes, not pixels: in BGR24, channel c of pixel p is at 3 * p + c, so the red
    // of pixel 39 is at 119. In a planar format with one byte a sample, x is the pixel itself.
    static int Byte(const SP<IDataVideo>& frame, int plane, std::uint32_t x, std::uint32_t y)
    {
        return *static_cast<const IDataVideo&>(*frame).GetPlane(plane).GetOffsetPtr(x, y);
    }

    static Neural::Testing::ModelsOfVersion3* s_environment;
    static std::string s_unavailable;
};

Neural::Testing::ModelsOfVersion3* NeuralWrappersTest::s_environment = nullptr;
std::string NeuralWrappersTest::s_unavailable;

// Each wrapper makes its sub-effects in its own order and hands its processor the model file of its
// folder with its own channel count and bounds, whatever the settings carry.
TEST_F(NeuralWrappersTest, SubEffectsGetTheModelsAndValuesOfTheWrapper)
{
    // One wrapper with what it should do: made lists the class ids of its sub-effects in order of
    // creation, models the catalogue names in the order the processors receive them, without
    // folder or ".dat".
    struct Case
    {
        const char* name;
        Creator create;
        std::function<void(IOneInputEffectVideo&, const std::string&)> configure;
        std::vector<std::string> made;
        std::vector<std::string> models;
        int channels, maxWidth, maxHeight;
    };
    // Models for three-channel wrappers are installed here and one-channel ones below, matching
    // the channels expected in the table. "DeepRestorer" serves the tiled restorer at the end of
    // the test.
    for (const char* name : {"DeepDenoiser", "DeepDeblurer", "DeepEnhancerJedi", "DeepSuperResolutor"})
        Install("half_3", name);
    for (const char* name : {"DeepLumaUpscaler", "DeepRestorerEntire", "DeepRestorer"})
        Install("half_1", name);
    const std::string P = SettingsEffectDeepNeuralProcessor::CLASS_ID;
    const std::string C = SettingsColorspaceConverter::CLASS_ID;
    const std::string B = SettingsEffectImageBlender::CLASS_ID;
    // Builds a configure step that plants wrong values in the settings. The 7 differs from every
    // expected width, so a wrapper passing it on fails; channels 1 reveals this only for the
    // three-channel wrappers, as the luma upscaler expects 1 anyway. The inner lambda is mutable
    // because it edits its own captured copy.
    auto with = [](auto settings) {
        return [settings](IOneInputEffectVideo& effect, const std::string& folder) mutable {
            settings.modelPath = folder;
            settings.channels = 1;  // carried, never handed on
            settings.maxWidth = 7;
            effect.SetSettings(settings);
        };
    };
    // For settings that get nothing but the folder, so there are no planted values to ignore.
    auto plain = [](auto settings) {
        return [settings](IOneInputEffectVideo& effect, const std::string& folder) mutable {
            settings.modelPath = folder;
            effect.SetSettings(settings);
        };
    };
    const Case cases[] = {
        {"denoiser",
         &CreateDeepDenoiser,
         with(SettingsEffectDeepDenoiser()),
         {P, P},
         {"DeepDenoiser", "DeepDeblurer"},
         3,
         3072,
         3072},
        {"enhancer",
         &CreateDeepEnhancer,
         with(SettingsEffectDeepEnhancer()),
         {C, P, B},
         {"DeepEnhancerJedi"},
         3,
         3072,
         3072},
        {"luma",
         &CreateDeepLumaUpscaler,
         with(SettingsEffectDeepLumaUpscaler()),
         {C, P},
         {"DeepLumaUpscaler"},
         1,
         5168,
         5168},
        {"restorer",
         &CreateDeepRestorer,
         plain(SettingsEffectDeepRestorer()),
         {P},
         {"DeepRestorerEntire"},
         1,
         3072,
         3072},
        {"super",
         &CreateDeepSuperResolutor,
         plain(SettingsEffectDeepSuperResolutor()),
         {P},
         {"DeepSuperResolutor"},
         3,
         4096,
         4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SP<Testing::RecordingFactory> factory(new Testing::RecordingFactory(Testing::Effects()));
        SP<IOneInputEffectVideo> effect = c.create(factory, Testing::Frames());
        const Testing::Journal& journal = factory->GetJournal();
        std::vector<std::string> made;
        // Read before configure runs, so the journal holds just what creation left in it; later
        // entries would make this list longer than the expected one.
        for (const Testing::JournalEntry& e : journal.entries)
            made.push_back(e.classId);
        EXPECT_EQ(made, c.made);
        c.configure(*effect, Folder());
        // Filtering by the processor's class id leaves out settings given to the converter and the
        // blender. The size check must be fatal, since the loop below indexes c.models by the same
        // count.
        const std::vector<Testing::JournalEntry> given = journal.Of(Testing::JournalEntry::SetSettings, P);
        ASSERT_EQ(given.size(), c.models.size());
        for (std::size_t i = 0; i < given.size(); ++i) {
            // A cast to a reference throws std::bad_cast when the recorded settings are of another
            // type, which fails the test rather than reading the wrong object.
            const auto& processor =
                dynamic_cast<const SettingsEffectDeepNeuralProcessor&>(*given[i].settings);
            EXPECT_EQ(processor.modelPath, Folder() + "/" + c.models[i] + ".dat");
            EXPECT_EQ(processor.channels, c.channels);
            EXPECT_EQ(processor.maxWidth, c.maxWidth);
            EXPECT_EQ(processor.maxHeight, c.maxHeight);
        }
    }

    // The tiled restorer: 256 x 256 x 1 of "DeepRestorer", tiling handed on as given.
    SP<Testing::RecordingFactory> factory(new Testing::RecordingFactory(Testing::Effects()));
    SP<IOneInputEffectVideo> restorer = CreateDeepRestorerEx(factory, Testing::Frames());
    SettingsEffectDeepRestorerEx settings;
    settings.modelPath = Folder();
    settings.overlapX = 8;
    settings.overlapY = 4;
    settings.crop = CropInfo(1, 2, 3, 4);
    restorer->SetSettings(settings);
    // No class filter here: the tiled restorer is expected to hand out exactly one set of settings
    // in total, the fragmentor's.
    const auto given = factory->GetJournal().Of(Testing::JournalEntry::SetSettings);
    ASSERT_EQ(given.size(), 1u);
    const auto& fragmentor = dynamic_cast<const SettingsEffectDeepNeuralFragmentor&>(*given[0].settings);
    EXPECT_EQ(fragmentor.modelPath, Folder() + "/DeepRestorer.dat");
    EXPECT_EQ(fragmentor.width, 256);
    EXPECT_EQ(fragmentor.height, 256);
    EXPECT_EQ(fragmentor.channels, 1);
    EXPECT_TRUE(fragmentor.modelFlag);
    EXPECT_EQ(fragmentor.overlapX, 8);
    EXPECT_EQ(fragmentor.overlapY, 4);
    EXPECT_EQ(fragmentor.crop, CropInfo(1, 2, 3, 4));
}

// A folder outside the downloaded libraries, as a project file may carry, gives way to them.
TEST_F(NeuralWrappersTest, AForeignModelFolderGivesWayToTheLibraries)
{
    Install("half_1", "DeepRestorerEntire");
    SP<Testing::RecordingFactory> factory(new Testing::RecordingFactory(Testing::Effects()));
    SP<IOneInputEffectVideo> restorer = CreateDeepRestorer(factory, Testing::Frames());
    // The second folder begins with the libraries' path as text but climbs out of it through "..",
    // so comparing prefixes alone would wrongly accept it.
    for (const std::string& folder : {std::string("/tmp"), Folder() + "/../../.."}) {
        SCOPED_TRACE(folder);
        // Clearing the journal lets each folder be judged alone; otherwise the second pass would
        // find two entries instead of one.
        factory->GetJournal().entries.clear();
        restorer->SetSettings(SettingsEffectDeepRestorer(folder));
        const auto given = factory->GetJournal().Of(Testing::JournalEntry::SetSettings);
        ASSERT_EQ(given.size(), 1u);
        EXPECT_EQ(given[0].settings->GetClassId(), SettingsEffectDeepNeuralProcessor::CLASS_ID);
        EXPECT_EQ(dynamic_cast<const BaseSettingsNeural&>(*given[0].settings).modelPath,
                  RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries) + "/DeepRestorerEntire.dat");
        // The replacement shows only in what the processor receives. The wrapper's own settings
        // still carry the folder as given.
        EXPECT_EQ(restorer->GetSettingsBase().IsEqualTo(SettingsEffectDeepRestorer(folder)), true);
    }
}

// The colouriser joins the model's two chroma planes (Cr 0.6, Cb 0.4 of full scale) with the frame's own
// luma: a grey frame takes the colour, its luma stays; a folder outside the libraries gives way to them.
TEST_F(NeuralWrappersTest, TheColorizerChangesTheChromaAndKeepsTheLuma)
{
    Install("colour_planes", "DeepChromatron");
    for (const std::string& folder : {Folder(), std::string("/tmp")}) {
        SCOPED_TRACE(folder);
        SP<IOneInputEffectVideo> colorizer = CreateDeepColorizer(Testing::Effects(), Testing::Frames());
        colorizer->SetSettings(SettingsEffectDeepColorizer(folder));
        SP<IDataVideo> frame = Plain(100, 100, 100, 40, 30);
        colorizer->Process(frame);
        ASSERT_EQ(frame->GetPixelFormat(), PIX_FMT_BGR24);
        EXPECT_EQ(frame->GetFrameInfo()->width, 40u);
        EXPECT_EQ(frame->GetFrameInfo()->height, 30u);
        // Two opposite corners and the centre of the 40 x 30 frame, so a result that covers only
        // part of the picture is noticed.
        for (const auto& at : {std::pair<std::uint32_t, std::uint32_t>{0, 0}, {39, 29}, {20, 15}}) {
            const int blue = Byte(frame, 0, 3 * at.first, at.second);
            const int green = Byte(frame, 0, 3 * at.first + 1, at.second);
            const int red = Byte(frame, 0, 3 * at.first + 2, at.second);
            EXPECT_NEAR(0.114 * blue + 0.587 * green + 0.299 * red, 100.0, 1.0);
            // From the model's planes: Cr is 0.6 * 255 = 153, 25 above the neutral 128, and Cb is
            // 102, 26 below it. With luma 100, red is 100 + 1.402 * 25 = 135, blue is 100 - 1.772
            // * 26 = 54, and green is 100 + 0.344 * 26 - 0.714 * 25 = 91.
            EXPECT_NEAR(red, 135, 2);
            EXPECT_NEAR(green, 91, 2);
            EXPECT_NEAR(blue, 54, 2);
        }
    }
    // Without a model folder the frame passes untouched.
    SP<IOneInputEffectVideo> idle = CreateDeepColorizer(Testing::Effects(), Testing::Frames());
    idle->SetSettings(SettingsEffectDeepColorizer());
    SP<IDataVideo> frame = Plain(10, 20, 30);
    idle->Process(frame);
    EXPECT_EQ(Byte(frame, 0, 0, 0), 10);
}

// Denoising runs before deblurring: x / 2 + 1/4, not (x + 1/4) / 2.
TEST_F(NeuralWrappersTest, TheDenoiserDenoisesThenDeblurs)
{
    Install("half_3", "DeepDenoiser");
    Install("plus_quarter_3", "DeepDeblurer");
    SP<IOneInputEffectVideo> denoiser = CreateDeepDenoiser(Testing::Effects(), Testing::Frames());
    denoiser->SetSettings(SettingsEffectDeepDenoiser(Folder()));
    SP<IDataVideo> frame = Plain(100, 100, 100);
    denoiser->Process(frame);
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_BGR24);
    // 100 / 2 + 255 / 4 = 113.75, while the reverse order would give (100 + 63.75) / 2, about 82,
    // far outside the tolerance.
    EXPECT_NEAR(Byte(frame, 0, 0, 0), 113, 1);
}

// Keeps each maximum it is told, in order, so a test can see both the values and how often one was
// set.
class CountingProgress : public Core::ProgressControllerStub
{
public:
    void SetMaximum(long long maximum) override { maxima.push_back(maximum); }
    std::vector<long long> maxima;
};

TEST_F(NeuralWrappersTest, TheProgressShowsWorkWhileAModelRuns)
{
    Install("half_3", "DeepSuperResolutor");
    SP<IOneInputEffectVideo> effect = CreateDeepSuperResolutor(Testing::Effects(), Testing::Frames());
    effect->SetSettings(SettingsEffectDeepSuperResolutor(Folder()));
    SP<IDataVideo> frame = Plain(10, 20, 30);
    effect->Process(frame);  // no controller: nothing to tell
    SP<CountingProgress> progress(new CountingProgress());
    effect->SetProgressController(progress);
    effect->Process(frame);
    // The braces make a vector with one element of value 0, not an empty one: the maximum must be
    // set exactly once, and to 0.
    EXPECT_EQ(progress->maxima, std::vector<long long>{0});
}

// Only Y goes through the model; the chroma stays as converted and the result is YUV444P.
TEST_F(NeuralWrappersTest, TheLumaUpscalerPredictsOnlyY)
{
    Install("half_1", "DeepLumaUpscaler");
    SP<IOneInputEffectVideo> upscaler = CreateDeepLumaUpscaler(Testing::Effects(), Testing::Frames());
    upscaler->SetSettings(SettingsEffectDeepLumaUpscaler(Folder()));
    // A reference copy of the same colour, converted outside the upscaler. Its planes give the
    // expected luma and chroma without writing conversion numbers into the test.
    SP<IDataVideo> converted = Plain(40, 120, 200);
    SP<IOneInputEffectVideo> converter = Testing::Effects()->CreateOneInputEffect(
        SettingsColorspaceConverter::CLASS_ID, ImplNames::DEFAULT, nullptr);
    SettingsColorspaceConverter toYuv({PIX_FMT_YUV444P}, true);
    toYuv.SetPadColor(0, 0, 0);
    converter->SetSettings(toYuv);
    converter->Process(converted);

    SP<IDataVideo> frame = Plain(40, 120, 200);
    upscaler->Process(frame);
    ASSERT_EQ(frame->GetPixelFormat(), PIX_FMT_YUV444P);
    // The installed model halves its input, so Y may be off by one through rounding. The chroma
    // planes below must match the reference exactly because no model touches them.
    EXPECT_NEAR(Byte(frame, 0, 3, 2), Byte(converted, 0, 3, 2) / 2, 1);
    EXPECT_EQ(Byte(frame, 1, 3, 2), Byte(converted, 1, 3, 2));
    EXPECT_EQ(Byte(frame, 2, 3, 2), Byte(converted, 2, 3, 2));
}

// The general model halves and the haze model inverts, so the output tells which path a picture
// took: 200 becomes 100 by one and 55 by the other.
class EnhancerTest : public NeuralWrappersTest
{
protected:
    void SetUp() override
    {
        NeuralWrappersTest::SetUp();
        Install("half_3", "DeepEnhancerJedi");
        Install("invert_3", "DeepEnhancerSyth");
        // An earlier test of this suite may have left a detector in the shared folder. Without
        // removal, the test that expects an exception for the missing detector would depend on the
        // order of tests.
        Neural::Testing::RemoveModel(Folder(), "DeepHazeDetector256");
    }

    SP<IOneInputEffectVideo> Make(const SP<const IEffectFactory>& factory)
    {
        SP<IOneInputEffectVideo> enhancer = CreateDeepEnhancer(factory, Testing::Frames());
        enhancer->SetSettings(SettingsEffectDeepEnhancer(Folder()));
        return enhancer;
    }
};

// A mean grey of 77 is dark and goes straight to the general model; 78 asks the haze detector first
// (which has no model here).
TEST_F(EnhancerTest, DarkPicturesSkipTheHazeCheck)
{
    SP<IOneInputEffectVideo> enhancer = Make(Testing::Effects());
    SP<IDataVideo> dark = Plain(77, 77, 77);
    EXPECT_NO_THROW(enhancer->Process(dark));
    EXPECT_NEAR(Byte(dark, 0, 0, 0), 38, 1);
    SP<IDataVideo> brighter = Plain(78, 78, 78);
    // The exception is the evidence that the detector was asked: at 78 the picture no longer takes
    // the short path, and there is no detector file to load.
    EXPECT_THROW(enhancer->Process(brighter), Neural::NeuralException);
}

TEST_F(EnhancerTest, HazyPicturesGoThroughTheHazeModel)
{
    Install("haze_yes", "DeepHazeDetector256");
    SP<IOneInputEffectVideo> enhancer = Make(Testing::Effects());
    SP<IDataVideo> frame = Plain(200, 200, 200);
    enhancer->Process(frame);
    // The inverting model gives 255 - 200 = 55, so the haze model ran and its result was not
    // blended with the original.
    EXPECT_NEAR(Byte(frame, 0, 0, 0), 55, 1);
}

// Clear pictures are blended with the general model's result, the more the darker they are, in BGR24.
TEST_F(EnhancerTest, ClearPicturesAreBlendedByTheirBrightness)
{
    Install("haze_no", "DeepHazeDetector256");
    for (const auto& [grey, opacity] : {std::pair<int, int>{200, 127}, {100, 155}}) {
        SCOPED_TRACE(grey);
        SP<Testing::RecordingFactory> factory(new Testing::RecordingFactory(Testing::Effects()));
        SP<IOneInputEffectVideo> enhancer = Make(factory);
        // The callback's x counts bytes, so each fourth one is the opaque alpha. The capture is
        // written grey = grey because a structured binding cannot be captured by plain name before
        // C++20.
        SP<IDataVideo> frame = Testing::MakeFrame(
            PIX_FMT_BGRA, 16, 8,
            [grey = grey](int, std::uint32_t x, std::uint32_t) { return x % 4 == 3 ? 255 : grey; });
        enhancer->Process(frame);
        EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_BGR24);
        const auto blends = factory->GetJournal().Of(Testing::JournalEntry::SetSettings,
                                                     SettingsEffectImageBlender::CLASS_ID);
        // The expected single entry belongs to this pass, as each pass makes its own factory and
        // journal.
        ASSERT_EQ(blends.size(), 1u);
        const auto& blend = dynamic_cast<const SettingsEffectImageBlender&>(*blends[0].settings);
        EXPECT_EQ(blend.Opacity, opacity);
        EXPECT_EQ(blend.X, 0);
        EXPECT_EQ(blend.Y, 0);
    }
}

// A second picture through one enhancer comes out as from a fresh one.
TEST_F(EnhancerTest, EveryCallStandsOnItsOwn)
{
    Install("haze_no", "DeepHazeDetector256");
    SP<IOneInputEffectVideo> used = Make(Testing::Effects());
    // The first picture is dark and skips the detector, while the second is bright enough to be
    // checked and blended. Anything kept from the first path would show as a difference from the
    // fresh enhancer.
    SP<IDataVideo> first = Plain(40, 40, 40);
    used->Process(first);
    SP<IDataVideo> second = Plain(150, 180, 210);
    used->Process(second);
    SP<IDataVideo> fresh = Plain(150, 180, 210);
    Make(Testing::Effects())->Process(fresh);
    for (std::uint32_t x = 0; x < 16 * 3; ++x)
        EXPECT_EQ(Byte(second, 0, x, 4), Byte(fresh, 0, x, 4)) << x;
}

TEST(AdjusterValuesTest, PredictionsBecomeCorrections)
{
    using Values = std::array<std::int32_t, 6>;
    EXPECT_EQ(AdjusterValues::Compute(std::vector<float>(6, 0.5f), 1.0f), (Values{0, 0, 0, 0, 0, 0}));
    // The six ranges come out in full at the ends: a prediction of 0 gives the positive limit, 1
    // the negative one and 0.5 no change.
    EXPECT_EQ(AdjusterValues::Compute(std::vector<float>(6, 0.0f), 1.0f), (Values{30, 30, 40, 15, 50, 70}));
    EXPECT_EQ(AdjusterValues::Compute(std::vector<float>(6, 1.0f), 1.0f),
              (Values{-30, -30, -40, -15, -50, -70}));
    // The result is cut toward zero, not rounded: (0.5 - 0.26) * 60 = 14.4 gives 14, and (0.5 -
    // 0.76) * 60 = -15.6 gives -15, where rounding would give -16.
    EXPECT_EQ(AdjusterValues::Compute({0.26f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 1.0f)[0], 14);
    EXPECT_EQ(AdjusterValues::Compute({0.76f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 1.0f)[0], -15);
    // With a second argument of 0.5 a neutral prediction no longer yields 0. The 15 is what a
    // prediction of 0.25 gives at 1.0: (0.5 - 0.25) * 60.
    EXPECT_EQ(AdjusterValues::Compute(std::vector<float>(6, 0.5f), 0.5f)[0], 15);
}

TEST(AdjusterValuesTest, OnlyAFiniteRatioBelow095TonesDown)
{
    EXPECT_FALSE(AdjusterValues::TonesDown(AdjusterValues::Ratio(1.0, 0.95)));
    EXPECT_TRUE(AdjusterValues::TonesDown(AdjusterValues::Ratio(1.0, 0.9499)));
    // The ratio is the second value over the first: 2 / 4 = 0.5 tones down, whereas 4 / 2 = 2
    // would not.
    EXPECT_TRUE(AdjusterValues::TonesDown(AdjusterValues::Ratio(4.0, 2.0)));
    EXPECT_FALSE(AdjusterValues::TonesDown(AdjusterValues::Ratio(0.0, 3.0)));
    // A zero first value gives an infinity or NaN. This case is negative infinity, which is below
    // 0.95, so the limit alone would let it through without the finiteness check.
    EXPECT_FALSE(AdjusterValues::TonesDown(AdjusterValues::Ratio(0.0, -3.0)));
    EXPECT_FALSE(AdjusterValues::TonesDown(AdjusterValues::Ratio(0.0, 0.0)));
}

class AdjusterAlignerTest : public NeuralWrappersTest
{
protected:
    void SetUp() override
    {
        NeuralWrappersTest::SetUp();
        Install("quality", "ImageQualityAssessment");
    }
};

// The corrections come back in the settings; the frame stays bit for bit.
TEST_F(AdjusterAlignerTest, TheAdjusterAnswersInItsSettings)
{
    struct Case
    {
        const char* model;
        std::array<std::int32_t, 6> values;
    };
    const Case cases[] = {{"adjust_half", {0, 0, 0, 0, 0, 0}},
                          {"adjust_zero", {30, 30, 40, 15, 50, 70}},
                          {"adjust_one", {-30, -30, -40, -15, -50, -70}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Install(c.model, "DeepAdjuster256");
        SP<IOneInputEffectVideo> adjuster = CreateDeepAdjuster(Testing::Effects(), Testing::Frames());
        adjuster->SetSettings(SettingsEffectDeepAdjuster(Folder()));
        SP<IDataVideo> frame = Plain(30, 90, 160);
        const IDataVideo* before = frame.get();
        adjuster->Process(frame);
        // The same frame object must come back, and the two bytes below sample its first row and
        // its last.
        EXPECT_EQ(frame.get(), before);
        EXPECT_EQ(Byte(frame, 0, 0, 0), 30);
        EXPECT_EQ(Byte(frame, 0, 2, 7), 160);
        const auto& s = dynamic_cast<const SettingsEffectDeepAdjuster&>(adjuster->GetSettingsBase());
        // The order of the fields matches the order of the array that Compute returns.
        EXPECT_EQ((std::array<std::int32_t, 6>{s.Brightness, s.Contrast, s.Vibrance, s.Exposure, s.Shadows,
                                               s.Highlights}),
                  c.values);
    }

    // The same folder keeps what was computed; another one takes the given values.
    SP<IOneInputEffectVideo> adjuster = CreateDeepAdjuster(Testing::Effects(), Testing::Frames());
    // The last model of the loop, adjust_one, is still installed under the catalogue name, which
    // is why -30 is expected below.
    adjuster->SetSettings(SettingsEffectDeepAdjuster(Folder()));
    SP<IDataVideo> frame = Plain(30, 90, 160);
    adjuster->Process(frame);
    SettingsEffectDeepAdjuster again(Folder());
    again.Brightness = 5;
    adjuster->SetSettings(again);
    EXPECT_EQ(dynamic_cast<const SettingsEffectDeepAdjuster&>(adjuster->GetSettingsBase()).Brightness, -30);
    // The same directory written differently: the added "/." makes the path another string, and
    // that is enough for the adjuster to count it as a new folder.
    SettingsEffectDeepAdjuster other(Folder() + "/.");
    other.Brightness = 5;
    adjuster->SetSettings(other);
    EXPECT_EQ(dynamic_cast<const SettingsEffectDeepAdjuster&>(adjuster->GetSettingsBase()).Brightness, 5);
    // The computed contrast of -30 is gone too, so the new settings replace the old ones as a
    // whole.
    EXPECT_EQ(dynamic_cast<const SettingsEffectDeepAdjuster&>(adjuster->GetSettingsBase()).Contrast, 0);
}

TEST_F(AdjusterAlignerTest, TheAlignerTurnsOnlyPicturesWithAHorizon)
{
    Install("tilt_2_5", "DeepAligner");
    Install("horizon_no", "DeepHorizonDetector");
    SP<Testing::RecordingFactory> factory(new Testing::RecordingFactory(Testing::Effects()));
    SP<IOneInputEffectVideo> aligner = CreateDeepAligner(factory, Testing::Frames());
    SettingsEffectDeepAligner settings(Folder());
    // A marker value unlike the model's 2.5: finding 7 afterwards shows that the angle was not
    // written when no horizon was found.
    settings.Angle = 7.0;
    aligner->SetSettings(settings);
    SP<IDataVideo> frame = Plain(30, 90, 160, 32, 32);
    const IDataVideo* before = frame.get();
    aligner->Process(frame);
    EXPECT_EQ(frame.get(), before);
    EXPECT_EQ(Byte(frame, 0, 6, 5), 30);
    // This reference into the aligner's own settings is read again after the second run, where it
    // must show the new answer without being fetched anew.
    const auto& answer = dynamic_cast<const SettingsEffectDeepAligner&>(aligner->GetSettingsBase());
    EXPECT_FALSE(answer.Horizon);
    EXPECT_EQ(answer.Angle, 7.0);
    EXPECT_TRUE(factory->GetJournal().Of(Testing::JournalEntry::Process).empty());

    // The detector is swapped under the same name while the aligner stays alive, and the next run
    // must answer with the new model.
    Install("horizon_yes", "DeepHorizonDetector");
    aligner->Process(frame);
    EXPECT_TRUE(answer.Horizon);
    EXPECT_NEAR(answer.Angle, 2.5, 1e-4);
    const auto given =
        factory->GetJournal().Of(Testing::JournalEntry::SetSettings, SettingsEffectRotate::CLASS_ID);
    // The journal still covers both runs, so one entry here means the rotation was set up only for
    // the picture with a horizon.
    ASSERT_EQ(given.size(), 1u);
    const auto& rotate = dynamic_cast<const SettingsEffectRotate&>(*given[0].settings);
    // The picture is turned against its measured tilt: 2.5 degrees found means a rotation of -2.5.
    EXPECT_EQ(rotate.Angle, -answer.Angle);
    EXPECT_EQ(rotate.Method, 2);
    EXPECT_EQ(rotate.Border, 0);
    EXPECT_TRUE(rotate.AutoCrop);
    EXPECT_TRUE(rotate.FillColor == Color(0, 0, 0, 255));
    EXPECT_EQ(factory->GetJournal().Of(Testing::JournalEntry::Process).size(), 1u);
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
