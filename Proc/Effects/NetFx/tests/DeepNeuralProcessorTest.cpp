#include "NetFxTestSupport.h"

#include <NetFx/DeepNeuralProcessor.h>

#include <NetInference/DeepNeuralModel.h>

#include <PictureParams/SettingsEffectDeepNeuralPredictor.h>
#include <PictureParams/SettingsEffectDeepNeuralProcessor.h>

#include <MediaCore/Settings/SettingsEffectPad.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <Testing/RecordingEffects.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace NN {
namespace Testing {
namespace {

using Proc::Testing::Journal;
using Proc::Testing::JournalEntry;
using Proc::Testing::RecordingFactory;

TEST(DeepNeuralProcessorSizeTest, WorkingSizesRoundToTheModelsGrid)
{
    const std::vector<std::pair<int, int>> sizes = {
        {1, 64},    {63, 64},    {64, 96},     {127, 96},    {128, 160},   {191, 160},   {600, 608},
        {700, 672}, {1000, 992}, {3071, 3040}, {3072, 3104}, {3073, 3072}, {5000, 3072},
    };
    for (const auto& [size, working] : sizes)
        EXPECT_EQ(WorkingSize(size, 3072), working) << size;
    EXPECT_EQ(WorkingSize(100, 0), 0);
}

class DeepNeuralProcessorTest : public NeuralEffectTest
{
protected:
    void SetUp() override
    {
        NeuralEffectTest::SetUp();
        m_factory = SP<RecordingFactory>(new RecordingFactory(Effects()));
        m_processor = CreateDeepNeuralProcessor(m_factory, Frames());
    }

    const Journal& Recorded() const { return m_factory->GetJournal(); }

    // The classes of the sub-effects made so far, in order.
    std::vector<std::string> Made() const
    {
        std::vector<std::string> classes;
        for (const JournalEntry& e : Recorded().Of(JournalEntry::CreateOne))
            classes.push_back(e.classId);
        return classes;
    }

    // The settings last given to the one sub-effect of the class.
    template <class S>
    const S* LastSettings(const std::string& classId) const
    {
        const std::vector<JournalEntry> given = Recorded().Of(JournalEntry::SetSettings, classId);
        return given.empty() ? nullptr : dynamic_cast<const S*>(given.back().settings.get());
    }

    SP<RecordingFactory> m_factory;
    SP<IOneInputEffectVideo> m_processor;
};

// A frame that grows both ways is padded (right and bottom) and cropped back: an identity model gives
// the frame back byte for byte, in its own format for one and three channels.
TEST_F(DeepNeuralProcessorTest, PaddedFramesComeBackExactly)
{
    struct Case
    {
        const char* model;
        int channels;
        int format;
    };
    for (const Case& c : {Case{"identity_3", 3, PIX_FMT_BGR24}, Case{"identity_1", 1, PIX_FMT_GRAY8}}) {
        SCOPED_TRACE(c.model);
        m_processor->SetSettings(
            SettingsEffectDeepNeuralProcessor(Models().Path(c.model), c.channels, 3072, 3072));
        SP<IDataVideo> frame = Varied(c.format, 600, 400);
        const SP<IDataVideo> original = frame;
        const std::vector<std::uint8_t> bytes = Bytes(*frame);
        m_processor->Process(frame);
        EXPECT_NE(frame, original);
        EXPECT_EQ(Bytes(*original), bytes);
        EXPECT_EQ(frame->GetPixelFormat(), c.format);
        EXPECT_EQ(frame->GetFrameInfo()->width, 600u);
        EXPECT_EQ(frame->GetFrameInfo()->height, 400u);
        EXPECT_EQ(Bytes(*frame), bytes);
        const auto* pad = LastSettings<SettingsEffectPad>(SettingsEffectPad::CLASS_ID);
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->Crop, CropInfo(0, 8, 0, 16));
        const auto* predictor =
            LastSettings<SettingsEffectDeepNeuralPredictor>(SettingsEffectDeepNeuralPredictor::CLASS_ID);
        ASSERT_NE(predictor, nullptr);
        EXPECT_EQ(predictor->width, 608);
        EXPECT_EQ(predictor->height, 416);
        EXPECT_EQ(predictor->channels, c.channels);
    }
}

// Frames that shrink in one side, or keep one side, are resized to the working size and back; frames on
// the grid need neither pad nor resizer.
TEST_F(DeepNeuralProcessorTest, TheModeFollowsTheWorkingSize)
{
    struct Case
    {
        std::uint32_t width, height;
        int workWidth, workHeight;
        const char* made;  // the adjusting sub-effect, or none
    };
    const Case cases[] = {
        {96, 160, 96, 160, nullptr},
        {1000, 700, 992, 672, "resize"},
        {640, 480, 672, 480, "resize"},
        {5000, 5000, 3072, 3072, "resize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetUp();
        m_processor->SetSettings(
            SettingsEffectDeepNeuralProcessor(Models().Path("identity_1"), 1, 3072, 3072));
        SP<IDataVideo> frame = Varied(PIX_FMT_GRAY8, c.width, c.height);
        m_processor->Process(frame);
        EXPECT_EQ(frame->GetFrameInfo()->width, c.width);
        EXPECT_EQ(frame->GetFrameInfo()->height, c.height);
        const std::vector<std::string> made = Made();
        EXPECT_EQ(std::count(made.begin(), made.end(), SettingsEffectPad::CLASS_ID), 0);
        // The inner predictor makes its resizer through the runtime's factory, not this one.
        EXPECT_EQ(std::count(made.begin(), made.end(), SettingsResizer::CLASS_ID), c.made ? 1 : 0);
        const auto* predictor =
            LastSettings<SettingsEffectDeepNeuralPredictor>(SettingsEffectDeepNeuralPredictor::CLASS_ID);
        ASSERT_NE(predictor, nullptr);
        EXPECT_EQ(predictor->width, c.workWidth);
        EXPECT_EQ(predictor->height, c.workHeight);
    }
}

// A second frame of the same description reuses the mode, the sub-effects' settings and the model.
TEST_F(DeepNeuralProcessorTest, EqualFramesReuseModeAndModel)
{
    m_processor->SetSettings(SettingsEffectDeepNeuralProcessor(Models().Path("identity_3"), 3, 3072, 3072));
    SP<IDataVideo> first = Varied(PIX_FMT_BGR24, 600, 400);
    m_processor->Process(first);
    const std::size_t settingsGiven =
        Recorded().Of(JournalEntry::SetSettings, SettingsEffectPad::CLASS_ID).size();
    const std::uint64_t built = Neural::DeepNeuralModel::GetNetworksBuilt();
    SP<IDataVideo> second = Varied(PIX_FMT_BGR24, 600, 400);
    m_processor->Process(second);
    EXPECT_EQ(Recorded().Of(JournalEntry::SetSettings, SettingsEffectPad::CLASS_ID).size(), settingsGiven);
    EXPECT_EQ(Neural::DeepNeuralModel::GetNetworksBuilt(), built);
    EXPECT_EQ(ProcessedCount(*m_processor), 2u);
}

// A new channel count on the same path is taken over: the output follows it.
TEST_F(DeepNeuralProcessorTest, ANewChannelCountIsTakenOver)
{
    const std::string path = Models().Path("identity_3");
    m_processor->SetSettings(SettingsEffectDeepNeuralProcessor(path, 3, 3072, 3072));
    SP<IDataVideo> frame = Varied(PIX_FMT_BGR24, 96, 96);
    m_processor->Process(frame);
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_BGR24);
    m_processor->SetSettings(SettingsEffectDeepNeuralProcessor(Models().Path("identity_1"), 3, 3072, 3072));
    m_processor->SetSettings(SettingsEffectDeepNeuralProcessor(Models().Path("identity_1"), 1, 3072, 3072));
    frame = Varied(PIX_FMT_BGR24, 96, 96);
    m_processor->Process(frame);
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_GRAY8);
    EXPECT_THROW(m_processor->SetSettings(SettingsEffectDeepNeuralProcessor(path, 2, 3072, 3072)),
                 EffectException);
}

// A missing model is code 2, an output shorter than the picture an error; the caller's frame stays.
TEST_F(DeepNeuralProcessorTest, FailuresLeaveTheCallersFrame)
{
    SP<IDataVideo> frame = Varied(PIX_FMT_BGR24, 96, 96);
    const SP<IDataVideo> original = frame;
    m_processor->SetSettings(SettingsEffectDeepNeuralProcessor(Models().Path("missing"), 3, 3072, 3072));
    EXPECT_EQ(ImageFxCode([&] { m_processor->Process(frame); }), 2);
    m_processor->SetSettings(SettingsEffectDeepNeuralProcessor(Models().Path("mix_3to1"), 3, 3072, 3072));
    EXPECT_THROW(m_processor->Process(frame), EffectException);
    EXPECT_EQ(frame, original);
    EXPECT_EQ(ProcessedCount(*m_processor), 0u);
}

}  // namespace
}  // namespace Testing
}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
