/*
 * Runs each detector that CreateNeural can build over small test models and checks what comes back
 * against fixed values. The fixture builds one application environment per suite, writes the
 * models into its library folder, and skips every test when that is not possible. A test copies a
 * model over the file the detector will open, creates the detector, processes a synthetic frame
 * and reads the variant payload. That order matters, since most detectors already need their model
 * file at creation. TaggerTest reuses the fixture and adds tag lists written to a temporary
 * folder.
 */
#include "NeuralTestSupport.h"

#include <Neural/CreateNeural.h>

#include <FormatInfo/Config/SimplePropertyConfig.h>

#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Exceptions/NeuralException.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/PropertySerializer.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

// The environment is static, shared by the tests of a suite. TaggerTest inherits the suite hooks,
// so googletest builds and deletes an environment once for each of the two suites, one after the
// other.
class NeuralDetectorsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_environment = new Testing::ModelsOfVersion3();
        // The detector models are written only when the base models are available. Both branches
        // assign s_unavailable, so a reason left by an earlier suite does not survive.
        if (s_environment->Models().Unavailable().empty())
            s_unavailable = Testing::WriteDetectorModels(Folder());
        else
            s_unavailable = s_environment->Models().Unavailable();
    }
    static void TearDownTestSuite()
    {
        delete s_environment;
        // Folder() dereferences this pointer, so it may be called only between the suite's set-up
        // and tear-down.
        s_environment = nullptr;
    }

    void SetUp() override
    {
        // GTEST_SKIP in SetUp keeps the test body from running, so a machine without the models
        // reports skipped tests with the reason, not failures.
        if (!s_unavailable.empty())
            GTEST_SKIP() << s_unavailable;
    }

    static const std::string& Folder() { return s_environment->Models().Libraries(); }

    // The detector of type built over the test model name, run on a frame of width x height.
    static std::unique_ptr<NeuralResult> Run(NeuralType type, DownloadableResourse::Item item,
                                             const std::string& model, std::uint32_t width = 64,
                                             std::uint32_t height = 48)
    {
        // The file must be in place before CreateNeural, which fails with code 1 for most types
        // when it is missing. A failed ASSERT inside InstallModel returns from that helper only,
        // and Run goes on.
        Testing::InstallModel(Folder(), model, DownloadableResourse::GetResourceName(item));
        SP<NeuralBase> detector(CreateNeural(type));
        EXPECT_TRUE(detector);
        // Blue rises with x and wraps after 255, while green and red stay constant.
        SP<IDataVideo> frame = Testing::MakeBgr(width, height, [](std::uint32_t x, std::uint32_t) {
            return std::array<int, 3>{int(x % 256), 100, 30};
        });
        // The result of Process is a raw pointer that the caller owns, so it is wrapped at once.
        return std::unique_ptr<NeuralResult>(detector->Process(frame));
    }

    // Turns the outcome of fn into a number: 0 when nothing is thrown, the attached code when
    // there is one, and -1 for a NeuralException without a code. Exceptions of other types pass
    // through and fail the test.
    static int ErrorCode(const std::function<void()>& fn)
    {
        try {
            fn();
        } catch (const NeuralException& e) {
            const NeuralError* code = boost::get_error_info<TagNeuralErrorCode>(e);
            return code ? static_cast<int>(*code) : -1;
        }
        return 0;
    }

    static Testing::ModelsOfVersion3* s_environment;
    static std::string s_unavailable;
};

Testing::ModelsOfVersion3* NeuralDetectorsTest::s_environment = nullptr;
std::string NeuralDetectorsTest::s_unavailable;

TEST_F(NeuralDetectorsTest, OnlyTheNineTypesAreCreated)
{
    // The valid values are 0 to 8, so 9 and -1 are the nearest ones outside on each side. The
    // answer is a null pointer, not an exception.
    EXPECT_EQ(CreateNeural(static_cast<NeuralType>(9)), nullptr);
    EXPECT_EQ(CreateNeural(static_cast<NeuralType>(-1)), nullptr);
    EXPECT_EQ(CreateNeural(static_cast<NeuralType>(std::numeric_limits<int>::min())), nullptr);
}

TEST_F(NeuralDetectorsTest, AMissingModelIsCodeOneOutOfCreateNeural)
{
    // Earlier tests leave their installed models behind, so the files are removed here and the
    // result does not depend on test order.
    for (const DownloadableResourse::Item item :
         {DownloadableResourse::DeepAdjuster256, DownloadableResourse::DeepAligner,
          DownloadableResourse::AutoTagger, DownloadableResourse::DeepChromatron,
          DownloadableResourse::DeepHazeDetector256, DownloadableResourse::DeepHorizonDetector,
          DownloadableResourse::ImageQualityAssessment, DownloadableResourse::DeepSegmentor512})
        Testing::RemoveModel(Folder(), DownloadableResourse::GetResourceName(item));
    for (int type = 0; type <= 8; ++type) {
        SCOPED_TRACE(type);
        if (type == FaceRectDetector) {
            // Builds without a model: they are needed stage by stage.
            SP<NeuralBase> detector(CreateNeural(FaceRectDetector));
            EXPECT_TRUE(detector);
            continue;
        }
        // The temporary SP releases the detector if creation succeeds against expectation;
        // ErrorCode then gives 0 and the check fails.
        EXPECT_EQ(ErrorCode([type] { SP<NeuralBase>(CreateNeural(static_cast<NeuralType>(type))); }), 1);
    }
}

TEST_F(NeuralDetectorsTest, NumbersComeAsTheModelGivesThem)
{
    std::unique_ptr<NeuralResult> adjuster =
        Run(Adjuster, DownloadableResourse::DeepAdjuster256, "const_adjuster");
    // Kind goes with the payload's type: 0 double, 1 bool, 2 floats, 3 bytes, 4 AutoTagResult.
    // Asserting it first ends the test before std::get can throw on another type.
    ASSERT_EQ(adjuster->Kind(), 2);
    // The comparison is exact, so any scaling or rounding of the model's numbers would show.
    EXPECT_EQ(std::get<std::vector<float>>(adjuster->payload),
              (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));

    std::unique_ptr<NeuralResult> labels =
        Run(Segmentation, DownloadableResourse::DeepSegmentor512, "const_segmentation");
    ASSERT_EQ(labels->Kind(), 2);
    EXPECT_EQ(std::get<std::vector<float>>(labels->payload), (std::vector<float>{0.0f, 1.0f, 0.25f}));

    std::unique_ptr<NeuralResult> quality =
        Run(ImageQualityAssessment, DownloadableResourse::ImageQualityAssessment, "const_quality");
    ASSERT_EQ(quality->Kind(), 0);
    EXPECT_EQ(std::get<double>(quality->payload), 3.5);
}

TEST_F(NeuralDetectorsTest, TheAlignerCarriesTheTiltOverToTheFrame)
{
    struct Case
    {
        const char* model;
        std::uint32_t width, height;
        double degrees;
    };
    // The tangent of the expected angle grows with height / width. At 100x100 tan(13.2463°) is
    // about 0.2354; at 100x200 it doubles to 0.4708, which is 25.2111°. At 200x100 it halves to
    // 0.1177, which is 6.7128°, negative for const_aligner_0. A zero tilt stays zero whatever the
    // frame's shape.
    const Case cases[] = {
        {"const_aligner_half", 64, 48, 0.0},    {"const_aligner_half", 30, 200, 0.0},
        {"const_aligner_1", 100, 100, 13.2463}, {"const_aligner_0", 200, 100, -6.7128},
        {"const_aligner_1", 100, 200, 25.2111},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        std::unique_ptr<NeuralResult> result =
            Run(Aligner, DownloadableResourse::DeepAligner, c.model, c.width, c.height);
        ASSERT_EQ(result->Kind(), 0);
        // The table holds four decimals, hence the tolerance.
        EXPECT_NEAR(std::get<double>(result->payload), c.degrees, 1e-4);
    }
}

TEST_F(NeuralDetectorsTest, FlagsAndBytes)
{
    std::unique_ptr<NeuralResult> colours =
        Run(Colorizer, DownloadableResourse::DeepChromatron, "const_colours");
    ASSERT_EQ(colours->Kind(), 3);
    EXPECT_EQ(std::get<std::vector<unsigned char>>(colours->payload),
              (std::vector<unsigned char>{0, 0, 127, 254, 255, 255}));

    struct Case
    {
        NeuralType type;
        DownloadableResourse::Item item;
        const char* model;
        bool flag;
    };
    // The haze rows come in pairs on either side of a flip: const_haze_049 is false and
    // const_haze_05 true, and the two m models behave alike. Among the horizon rows only the
    // falling one is false, so level and single count as true.
    const Case cases[] = {
        {HazeDetector, DownloadableResourse::DeepHazeDetector256, "const_haze_049", false},
        {HazeDetector, DownloadableResourse::DeepHazeDetector256, "const_haze_05", true},
        {HazeDetector, DownloadableResourse::DeepHazeDetector256, "const_haze_m05", true},
        {HazeDetector, DownloadableResourse::DeepHazeDetector256, "const_haze_m049", false},
        {HorizonDetector, DownloadableResourse::DeepHorizonDetector, "const_horizon_rising", true},
        {HorizonDetector, DownloadableResourse::DeepHorizonDetector, "const_horizon_falling", false},
        {HorizonDetector, DownloadableResourse::DeepHorizonDetector, "const_horizon_level", true},
        {HorizonDetector, DownloadableResourse::DeepHorizonDetector, "const_horizon_single", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // Rows of one type share a catalogue file, so each Run replaces the model of the row
        // before.
        std::unique_ptr<NeuralResult> result = Run(c.type, c.item, c.model);
        ASSERT_EQ(result->Kind(), 1);
        EXPECT_EQ(std::get<bool>(result->payload), c.flag);
    }
}

class TaggerTest : public NeuralDetectorsTest
{
protected:
    // A tag list of names in the configuration's form.
    std::string WriteTags(const std::vector<std::string>& names)
    {
        Core::Property tags("AutoTag");
        for (const std::string& name : names)
            tags.Add(Core::Property(name));
        Core::DataOutputString text;
        Core::PropertySerializer::Serialize(tags, text, true);
        // Each call in a test overwrites the same tags.json, so a path returned earlier then names
        // the newer list.
        const QString path = m_folder.filePath("tags.json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(text.GetString()));
        // The local QFile closes on return, which flushes the list before the caller opens it.
        return path.toStdString();
    }

    std::unique_ptr<NeuralResult> Tag(const std::string& model, const std::string& tagList)
    {
        Testing::InstallModel(Folder(), model, "AutoTagger");
        // CreateAutoTagger is used in place of CreateNeural because it takes the path of the tag
        // list.
        SP<NeuralBase> tagger(CreateAutoTagger(Testing::Effects(), tagList));
        SP<IDataVideo> frame = Testing::MakeBgr(32, 32, [](std::uint32_t, std::uint32_t) {
            return std::array<int, 3>{1, 2, 3};
        });
        return std::unique_ptr<NeuralResult>(tagger->Process(frame));
    }

    // Created for each test and deleted with its contents when the test object goes.
    QTemporaryDir m_folder;
};

TEST_F(TaggerTest, TagsAboveTheThresholdAndTheLastTensorsScores)
{
    std::unique_ptr<NeuralResult> result = Tag("const_tagger", WriteTags({"A", "B", "C", "D"}));
    ASSERT_EQ(result->Kind(), 4);
    // This reference points into result and dangles once result is assigned again, so the later
    // checks fetch the payload anew.
    const AutoTagResult& tags = std::get<AutoTagResult>(result->payload);
    EXPECT_EQ(tags.tags, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(tags.scores, (std::vector<float>{0.25f, 0.5f}));

    // A single output is also the scores.
    result = Tag("const_tagger_long", WriteTags({"A", "B", "C", "D"}));
    EXPECT_EQ(std::get<AutoTagResult>(result->payload).tags, (std::vector<std::string>{"A", "D"}));
    // Scores 0.9 and 0.8 yield A and D while the two 0.1 entries yield nothing, so the threshold
    // lies between 0.1 and 0.8.
    EXPECT_EQ(std::get<AutoTagResult>(result->payload).scores, (std::vector<float>{0.9f, 0.1f, 0.1f, 0.8f}));
}

TEST_F(TaggerTest, AShortListOrAMissingOneIsAnError)
{
    // This model gives four scores, so three names leave one without a tag.
    EXPECT_THROW(Tag("const_tagger_long", WriteTags({"A", "B", "C"})), std::exception);
    EXPECT_THROW(Tag("const_tagger", m_folder.filePath("none.json").toStdString()), std::exception);
}

// The compiled-in list names one tag per output of the catalogue's model, in the configuration's form.
TEST_F(TaggerTest, TheCompiledInListHasATagPerOutput)
{
    std::vector<std::string> names;
    RudidUtil::Config::SimplePropertyConfig(Resource::GetName(Resource::AutoTag))
        .Parse([&](const Core::Property& tag) {
            names.push_back(tag.GetName());
            // Every tag has to be collected for the count below, so false must not end the parse.
            return false;
        });
    EXPECT_EQ(Resource::GetName(Resource::AutoTag), ":/OrdelloUtil/configs/AutoTag.json");
    EXPECT_EQ(names.size(), AUTO_TAGGER_OUTPUTS);
    std::unique_ptr<NeuralResult> result = Tag("const_tagger", Resource::GetName(Resource::AutoTag));
    // The same model picked A and C from the four-name list, which are positions 0 and 2.
    EXPECT_EQ(std::get<AutoTagResult>(result->payload).tags, (std::vector<std::string>{names[0], names[2]}));
}

// Repeated creation and use leave nothing behind (run under LeakSanitizer).
TEST_F(NeuralDetectorsTest, DetectorsAndResultsAreReleased)
{
    // The returned pointer is discarded, so each result is destroyed before the next round starts.
    for (int i = 0; i < 3; ++i)
        Run(Adjuster, DownloadableResourse::DeepAdjuster256, "const_adjuster");
}

}  // namespace
}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
