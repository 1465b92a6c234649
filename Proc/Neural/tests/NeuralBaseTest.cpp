/*
 * Tests NeuralBase directly, without a derived detector, on small models whose output can be
 * worked out from the input pixels. One model environment serves the whole suite, while each test
 * starts with a fresh runner that has no model yet. The usual path is to apply settings, pass a
 * one-colour frame to ProcessImpl and compare the tensor sizes and values. Failures are compared
 * by error code, description and file name.
 */
#include "NeuralTestSupport.h"

#include <Neural/NeuralBase.h>

#include <NetInference/DeepNeuralModel.h>
#include <PathHelper/ResourcePaths.h>

#include <BaseRuntime/Exceptions/NeuralException.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <QByteArray>
#include <QFile>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

using Tensors = std::vector<std::vector<float>>;

// The environment is shared through a static member, but the runner belongs to one test, so
// settings never reach the next one.
class NeuralBaseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_environment = new Testing::ModelsOfVersion3(); }
    static void TearDownTestSuite()
    {
        delete s_environment;
        s_environment = nullptr;
    }

    void SetUp() override
    {
        // A skip here leaves m_runner null, which does no harm because the test body is then not
        // run.
        if (!Models().Unavailable().empty())
            GTEST_SKIP() << Models().Unavailable();
        m_runner = SP<NeuralBase>(new NeuralBase(Testing::Effects()));
    }

    static const Zelbor::Testing::TestModels& Models() { return s_environment->Models(); }

    static SettingsNeural Settings(const std::string& model, int width, int height, int channels)
    {
        return SettingsNeural(Models().Path(model), width, height, channels);
    }

    // The code and description of the NeuralException fn throws.
    template <class Fn>
    static std::pair<int, std::string> ErrorOf(Fn fn, std::string* filename = nullptr)
    {
        // No exception gives code 0 and an empty text, and a NeuralException without a code gives
        // -1. Other exception types pass through to the test. The filename is written only if the
        // error carries one.
        try {
            fn();
        } catch (const NeuralException& e) {
            const Neural::NeuralError* code = boost::get_error_info<TagNeuralErrorCode>(e);
            const std::string* description = boost::get_error_info<TagDescription>(e);
            const std::string* file = boost::get_error_info<TagFilename>(e);
            if (filename && file)
                *filename = *file;
            return {code ? static_cast<int>(*code) : -1, description ? *description : std::string()};
        }
        return {0, std::string()};
    }

    static Testing::ModelsOfVersion3* s_environment;
    SP<NeuralBase> m_runner;
};

Testing::ModelsOfVersion3* NeuralBaseTest::s_environment = nullptr;

// A pixel whose channels differ, so that grey and colour input tell apart.
const std::array<int, 3> COLOURED = {10, 200, 60};

TEST_F(NeuralBaseTest, ModelPathsLieInTheDownloadedLibraries)
{
    const std::string folder = RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries);
    // The test relies on this file being absent at the start, since the first call has to fail.
    const std::string path = folder + "/FaceDetectionPNet.dat";
    std::string filename;
    EXPECT_EQ(ErrorOf([] { NeuralBase::GetModelPath(DownloadableResourse::FaceDetectionPNet); }, &filename),
              std::make_pair(1, std::string("Cannot find neuromodel file")));
    EXPECT_EQ(filename, path);

    // Only the place of the file is checked, not its content, so a copy of some other model will
    // do. It is removed at the end because the folder outlives this test.
    QFile::copy(QString::fromStdString(Models().Path("identity_1")), QString::fromStdString(path));
    EXPECT_EQ(NeuralBase::GetModelPath(DownloadableResourse::FaceDetectionPNet), path);
    QFile::remove(QString::fromStdString(path));
}

// A file that is no model fails with code 2 and the inference layer's own text; the runner keeps what it
// had, and the same settings are tried again.
TEST_F(NeuralBaseTest, AnUnbuildableModelKeepsTheRunnerAsItWas)
{
    Models().Write("garbage", QByteArray("no model at all"));
    std::string inferenceText;
    // The expected text is taken from the inference layer itself, so the test does not depend on
    // its wording.
    try {
        DeepNeuralModel(Models().Path("garbage"), 1, 8, 8, true, DeepNeuralModel::Onnx);
    } catch (const std::exception& e) {
        inferenceText = e.what();
    }
    ASSERT_FALSE(inferenceText.empty());

    SP<IDataVideo> frame = Testing::MakeBgr(8, 8, [](std::uint32_t, std::uint32_t) { return COLOURED; });
    // Running before a successful SetSettings gives the same code, 2, as a model that cannot be
    // built.
    EXPECT_EQ(ErrorOf([&] { m_runner->ProcessImpl(frame); }).first, 2);
    EXPECT_EQ(ErrorOf([&] { m_runner->SetSettings(Settings("garbage", 8, 8, 1)); }),
              std::make_pair(2, inferenceText));

    m_runner->SetSettings(Settings("identity_3", 8, 8, 3));
    EXPECT_EQ(ErrorOf([&] { m_runner->SetSettings(Settings("garbage", 8, 8, 1)); }).first, 2);
    // The repeat shows that failed settings are not stored. Had they been, they would compare
    // equal and the call would return without an error.
    EXPECT_EQ(ErrorOf([&] { m_runner->SetSettings(Settings("garbage", 8, 8, 1)); }).first, 2);
    const Tensors outputs = m_runner->ProcessImpl(frame);
    ASSERT_EQ(outputs.size(), 1u);
    // Three planes of 8 x 8 values, the first of them red, prove that the identity_3 model still
    // answers and that the converter still delivers colour.
    ASSERT_EQ(outputs[0].size(), 3u * 64);
    EXPECT_NEAR(outputs[0][0], 60 / 255.0f, 1e-6f);
}

// Equal settings (inputShape apart) change nothing: not even a rewritten file is read again.
TEST_F(NeuralBaseTest, EqualSettingsBuildOnce)
{
    // Makes a private copy of identity_1 under another name, so that it can be overwritten below
    // without spoiling the model for other tests.
    Models().Write("rewritten", [] {
        QFile file(QString::fromStdString(Models().Path("identity_1")));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    SettingsNeural settings = Settings("rewritten", 4, 4, 1);
    m_runner->SetSettings(settings);
    Models().Write("rewritten", QByteArray("no longer a model"));
    // Building again would throw here, as the file is no longer a model.
    EXPECT_NO_THROW(m_runner->SetSettings(settings));
    settings.inputShape = {7, 7};  // would not fit the 16 input values
    EXPECT_NO_THROW(m_runner->SetSettings(settings));
    SP<IDataVideo> frame = Testing::MakeBgr(4, 4, [](std::uint32_t, std::uint32_t) { return COLOURED; });
    // The 4 x 4 grey picture gives 16 values. Had the shape {7, 7} been taken over, Predict would
    // have needed 49.
    EXPECT_EQ(m_runner->ProcessImpl(frame).at(0).size(), 16u);
}

// One channel feeds grey, three feed colour (red first), and the converter follows the count both ways;
// the caller's frame stays as it was.
TEST_F(NeuralBaseTest, TheChannelCountPicksThePixelFormat)
{
    // COLOURED is in BGR order, so index 2 is red: 0.299 x 60 + 0.587 x 200 + 0.114 x 10 = 136.5,
    // or 0.535 after the division. The check below allows 2.5 grey levels for rounding in the
    // converter.
    const float grey = (0.299f * COLOURED[2] + 0.587f * COLOURED[1] + 0.114f * COLOURED[0]) / 255.0f;
    struct Step
    {
        const char* model;
        int channels;
    };
    const Step steps[] = {{"identity_1", 1}, {"identity_3", 3}, {"identity_1", 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.model);
        m_runner->SetSettings(Settings(step.model, 6, 5, step.channels));
        // The frame is larger than the 6 x 5 model input, so each step goes through the resizer as
        // well.
        SP<IDataVideo> frame = Testing::MakeBgr(12, 9, [](std::uint32_t, std::uint32_t) { return COLOURED; });
        const IDataVideo* before = frame.get();
        const Tensors outputs = m_runner->ProcessImpl(frame);
        // The resized and converted picture must not take the place of the caller's frame, so
        // pointer, format and width are all compared.
        EXPECT_EQ(frame.get(), before);
        EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_BGR24);
        EXPECT_EQ(frame->GetFrameInfo()->width, 12u);
        ASSERT_EQ(outputs.size(), 1u);
        ASSERT_EQ(outputs[0].size(), static_cast<std::size_t>(30 * step.channels));
        if (step.channels == 1) {
            EXPECT_NEAR(outputs[0][29], grey, 2.5f / 255.0f);
        } else {
            // The output is planar with 6 x 5 = 30 values a channel, so red starts at 0, green at
            // 30 and blue at 60.
            EXPECT_NEAR(outputs[0][0], COLOURED[2] / 255.0f, 1e-6f);
            EXPECT_NEAR(outputs[0][30], COLOURED[1] / 255.0f, 1e-6f);
            EXPECT_NEAR(outputs[0][60], COLOURED[0] / 255.0f, 1e-6f);
        }
    }
}

// A file that fixes its input at 64 x 64 is fed 64 x 64 and answers at the settings' 32 x 32.
TEST_F(NeuralBaseTest, AFixedSizeModelIsFedItsSizeAndAnswersAtTheSettings)
{
    m_runner->SetSettings(Settings("fixed_3", 32, 32, 3));
    SP<IDataVideo> frame = Testing::MakeBgr(100, 70, [](std::uint32_t, std::uint32_t) { return COLOURED; });
    const Tensors outputs = m_runner->ProcessImpl(frame);
    ASSERT_EQ(outputs.size(), 1u);
    ASSERT_EQ(outputs[0].size(), 3u * 32 * 32);
    EXPECT_NEAR(outputs[0][0], COLOURED[2] / 255.0f, 1e-5f);
    // Index 3071 is the last value of the blue plane. Together with the first red value it shows
    // that scaling keeps the planes apart and in order.
    EXPECT_NEAR(outputs[0][3 * 32 * 32 - 1], COLOURED[0] / 255.0f, 1e-5f);
}

TEST_F(NeuralBaseTest, TheBaseHasNoResultOfItsOwn)
{
    SP<IDataVideo> frame = Testing::MakeBgr(4, 4, [](std::uint32_t, std::uint32_t) { return COLOURED; });
    try {
        m_runner->Process(frame);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        const std::string text = e.what();
        // The stack text is added to the message after a line break, so only the first line is
        // compared. The next check makes sure that the added part is there.
        EXPECT_EQ(text.substr(0, text.find('\n')), "Not implemented!");
        EXPECT_NE(text.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
