#include "NetFxTestSupport.h"

#include <NetFx/DeepNeuralBase.h>
#include <NetFx/DeepNeuralPredictor.h>

#include <PictureParams/SettingsEffectDeepNeuralPredictor.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace NN {
namespace Testing {
namespace {

using Tensors = std::vector<std::vector<float>>;

class DeepNeuralPredictorTest : public NeuralEffectTest
{
protected:
    static SettingsEffectDeepNeuralPredictor Settings(const std::string& model, int width, int height,
                                                      int channels)
    {
        return SettingsEffectDeepNeuralPredictor(Models().Path(model), width, height, channels);
    }

    static const Tensors& Predictions(const IEffect& effect)
    {
        return dynamic_cast<const SettingsEffectDeepNeuralPredictor&>(effect.GetSettingsBase()).predictions;
    }

    SP<IOneInputEffectVideo> m_predictor = CreateDeepNeuralPredictor(Effects(), Frames());
};

// A BGR pixel whose channels differ, so that grey and colour input tell apart.
SP<IDataVideo> Coloured(std::uint32_t width, std::uint32_t height)
{
    return MakeFrame(PIX_FMT_BGR24, width, height, [](std::uint32_t x, std::uint32_t) {
        const int bytes[3] = {10, 200, 60};
        return bytes[x % 3];
    });
}

// Every output lands in predictions; the caller's frame stays; the converter follows the channel count
// both ways.
TEST_F(DeepNeuralPredictorTest, PredictionsFollowTheChannelCountAndLeaveTheFrame)
{
    const float grey = (0.299f * 60 + 0.587f * 200 + 0.114f * 10) / 255.0f;
    struct Step
    {
        const char* model;
        int channels;
        std::size_t outputs;
    };
    const Step steps[] = {{"constants", 1, 2}, {"identity_3", 3, 1}, {"identity_1", 1, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.model);
        m_predictor->SetSettings(Settings(step.model, 8, 6, step.channels));
        SP<IDataVideo> frame = Coloured(20, 10);
        const IDataVideo* before = frame.get();
        const std::vector<std::uint8_t> bytes = Bytes(*frame);
        m_predictor->Process(frame);
        EXPECT_EQ(frame.get(), before);
        EXPECT_EQ(Bytes(*frame), bytes);
        const Tensors& predictions = Predictions(*m_predictor);
        ASSERT_EQ(predictions.size(), step.outputs);
        ASSERT_EQ(predictions[0].size(), static_cast<std::size_t>(48 * step.channels));
        if (step.outputs == 2) {
            EXPECT_FLOAT_EQ(predictions[0][0], 0.25f);
            EXPECT_FLOAT_EQ(predictions[1][47], 0.75f);
        } else if (step.channels == 1) {
            EXPECT_NEAR(predictions[0][47], grey, 2.5f / 255.0f);
        } else {
            EXPECT_NEAR(predictions[0][0], 60 / 255.0f, 1e-6f);
            EXPECT_NEAR(predictions[0][96], 10 / 255.0f, 1e-6f);
        }
    }
}

// Settings that differ only in inputShape are not taken over (the shape would not fit the input).
TEST_F(DeepNeuralPredictorTest, AShapeListAloneIsNotTakenOver)
{
    SettingsEffectDeepNeuralPredictor settings = Settings("identity_1", 4, 4, 1);
    m_predictor->SetSettings(settings);
    settings.inputShape = {3, 3};
    m_predictor->SetSettings(settings);
    SP<IDataVideo> frame = Coloured(4, 4);
    EXPECT_NO_THROW(m_predictor->Process(frame));
    EXPECT_TRUE(Predictions(*m_predictor).at(0).size() == 16u);
}

// A missing file, or one outside the libraries, is code 2; a file that is no model code 3; either way
// the effect keeps its settings and model, and the same settings are tried again.
TEST_F(DeepNeuralPredictorTest, FailedLoadsKeepTheEffectAsItWas)
{
    Models().Write("garbage", QByteArray("no model"));
    std::string filename;
    EXPECT_EQ(ImageFxCode([&] { m_predictor->SetSettings(Settings("missing", 4, 4, 1)); }, &filename), 2);
    EXPECT_EQ(filename, Models().Path("missing"));
    EXPECT_EQ(ImageFxCode([&] {
                  m_predictor->SetSettings(SettingsEffectDeepNeuralPredictor("/etc/hostname", 4, 4, 1));
              }),
              2);
    EXPECT_EQ(ImageFxCode([&] { m_predictor->SetSettings(Settings("garbage", 4, 4, 1)); }), 3);
    SP<IDataVideo> frame = Coloured(4, 4);
    try {
        m_predictor->Process(frame);
        ADD_FAILURE() << "no exception";
    } catch (const EffectException& e) {
        EXPECT_EQ(FirstLine(e), "Settings required");
    }

    m_predictor->SetSettings(Settings("identity_3", 4, 4, 3));
    EXPECT_EQ(ImageFxCode([&] { m_predictor->SetSettings(Settings("garbage", 4, 4, 1)); }), 3);
    EXPECT_EQ(ImageFxCode([&] { m_predictor->SetSettings(Settings("garbage", 4, 4, 1)); }), 3);
    EXPECT_EQ(ImageFxCode([&] { m_predictor->SetSettings(Settings("identity_3", 4, 4, 2)); }), 3);
    m_predictor->Process(frame);
    EXPECT_EQ(Predictions(*m_predictor).at(0).size(), 48u);
    EXPECT_EQ(ProcessedCount(*m_predictor), 1u);
}

// A file that fixes its input at 64 x 64 is fed 64 x 64 and answers at the settings' 32 x 32.
TEST_F(DeepNeuralPredictorTest, AFixedSizeModelAnswersAtTheSettingsSize)
{
    m_predictor->SetSettings(Settings("fixed_3", 32, 32, 3));
    SP<IDataVideo> frame = MakeFrame(PIX_FMT_BGR24, 50, 40, [](std::uint32_t, std::uint32_t) { return 102; });
    m_predictor->Process(frame);
    const Tensors& predictions = Predictions(*m_predictor);
    ASSERT_EQ(predictions.size(), 1u);
    ASSERT_EQ(predictions[0].size(), 3u * 32 * 32);
    EXPECT_NEAR(predictions[0][1000], 0.4f, 1e-5f);
}

// The effect base: statistics, the count of successful runs, and "Settings required" without settings.
TEST_F(DeepNeuralPredictorTest, StatisticsCountSuccessfulRuns)
{
    const Core::Property fresh = m_predictor->GetStatistic();
    EXPECT_EQ(fresh["count"].GetUInt(), 0u);
    EXPECT_EQ(fresh["time"].GetInt(), 0);
    EXPECT_EQ(fresh[Core::PerformanceTimer::IMPL_NAME].GetString(), "EFFECT_DEEP_NEURAL_PREDICTOR_NN");

    SP<IDataVideo> frame = Coloured(8, 8);
    EXPECT_THROW(m_predictor->Process(frame), EffectException);
    m_predictor->SetSettings(Settings("identity_1", 8, 8, 1));
    for (int i = 0; i < 3; ++i)
        m_predictor->Process(frame);
    EXPECT_EQ(ProcessedCount(*m_predictor), 3u);
    m_predictor->Reset();
    EXPECT_THROW(m_predictor->Process(frame), EffectException);
    EXPECT_EQ(ProcessedCount(*m_predictor), 3u);
    EXPECT_EQ(m_predictor->GetSettings().GetName(), "");
}

}  // namespace
}  // namespace Testing
}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
