#include "NetFxTestSupport.h"

#include <NetFx/DeepNeuralFragmentor.h>

#include <PictureParams/SettingsEffectDeepNeuralFragmentor.h>

#include <MediaCore/Settings/SettingsEffectPad.h>

#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Progress/ProgressControllerStub.h>

#include <Testing/LogCapture.h>
#include <Testing/RecordingEffects.h>

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace NN {
namespace Testing {
namespace {

using Proc::Testing::JournalEntry;
using Proc::Testing::RecordingFactory;

// Notes every report; asks to stop once stopAfter tiles were predicted (0: never).
class RecordingProgress : public Core::ProgressControllerStub
{
public:
    void SetMaximum(long long maximum) override { reports.push_back("max " + std::to_string(maximum)); }
    void SetProgress(long long progress) override { reports.push_back("set " + std::to_string(progress)); }
    void IncProgress(long long delta) override { reports.push_back("inc " + std::to_string(delta)); }
    bool CheckForStop() const override { return stopAfter > 0 && ++m_asked >= stopAfter; }

    std::vector<std::string> reports;
    int stopAfter = 0;

private:
    mutable int m_asked = 0;
};

// Reports of a run of n tiles.
std::vector<std::string> RunOf(int n)
{
    std::vector<std::string> reports{"max " + std::to_string(n), "set 0"};
    reports.insert(reports.end(), static_cast<std::size_t>(n), "inc 1");
    return reports;
}

class DeepNeuralFragmentorTest : public NeuralEffectTest
{
protected:
    void SetUp() override
    {
        NeuralEffectTest::SetUp();
        m_factory = SP<RecordingFactory>(new RecordingFactory(Effects()));
        m_fragmentor = CreateDeepNeuralFragmentor(m_factory, Frames());
    }

    // Tiles of size x size, margins 16 and overlaps 32.
    static SettingsEffectDeepNeuralFragmentor Settings(const std::string& model, int size, int channels)
    {
        SettingsEffectDeepNeuralFragmentor settings(Models().Path(model), size, size, channels);
        settings.overlapX = 32;
        settings.overlapY = 32;
        settings.crop = CropInfo(16, 16, 16, 16);
        return settings;
    }

    SP<RecordingFactory> m_factory;
    SP<IOneInputEffectVideo> m_fragmentor;
};

// The frame, padded by the margins to 1032 x 732, is cut into 6 x 4 tiles of 256 overlapping by 64 and
// stitched back: an identity model gives it back byte for byte, in its format for one and three channels.
TEST_F(DeepNeuralFragmentorTest, AnIdentityModelGivesTheFrameBack)
{
    struct Case
    {
        const char* model;
        int channels;
        int format;
    };
    for (const Case& c : {Case{"identity_3", 3, PIX_FMT_BGR24}, Case{"identity_1", 1, PIX_FMT_GRAY8}}) {
        SCOPED_TRACE(c.model);
        m_fragmentor->SetSettings(Settings(c.model, 256, c.channels));
        const auto pads = m_factory->GetJournal().Of(JournalEntry::SetSettings, SettingsEffectPad::CLASS_ID);
        ASSERT_FALSE(pads.empty());
        const auto* pad = dynamic_cast<const SettingsEffectPad*>(pads.back().settings.get());
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->Crop, CropInfo(16, 16, 16, 16));
        EXPECT_EQ(pad->PadMode, SettingsEffectPad::PAD_MIRROR);

        const SP<RecordingProgress> progress(new RecordingProgress);
        m_fragmentor->SetProgressController(progress);
        SP<IDataVideo> frame = Varied(c.format, 1000, 700);
        const std::vector<std::uint8_t> bytes = Bytes(*frame);
        m_fragmentor->Process(frame);
        EXPECT_EQ(frame->GetPixelFormat(), c.format);
        EXPECT_EQ(frame->GetFrameInfo()->width, 1000u);
        EXPECT_EQ(frame->GetFrameInfo()->height, 700u);
        EXPECT_TRUE(Bytes(*frame) == bytes);
        EXPECT_EQ(progress->reports, RunOf(24));
    }
}

// Progress goes to the last controller given; each tile is traced at level 30.
TEST_F(DeepNeuralFragmentorTest, ProgressGoesToTheLastControllerPerTile)
{
    m_fragmentor->SetSettings(Settings("identity_1", 256, 1));
    const SP<RecordingProgress> first(new RecordingProgress);
    const SP<RecordingProgress> second(new RecordingProgress);
    m_fragmentor->SetProgressController(first);
    m_fragmentor->SetProgressController(second);
    const int verbosity = FLAGS_v;
    FLAGS_v = 30;
    Zelbor::Testing::LogCapture log;
    SP<IDataVideo> frame = Varied(PIX_FMT_GRAY8, 700, 500);
    m_fragmentor->Process(frame);
    FLAGS_v = verbosity;
    EXPECT_TRUE(first->reports.empty());
    EXPECT_EQ(second->reports, RunOf(12));
    EXPECT_TRUE(log.Has(google::GLOG_INFO, "3 (12): 25%"));
    EXPECT_TRUE(log.Has(google::GLOG_INFO, "12 (12): 100%"));

    // No controller: reports go nowhere.
    m_fragmentor->SetProgressController(SP<Core::IProgressController>());
    frame = Varied(PIX_FMT_GRAY8, 100, 100);
    EXPECT_NO_THROW(m_fragmentor->Process(frame));
    EXPECT_EQ(second->reports.size(), RunOf(12).size());
}

// A stop between tiles, or a failing model, leaves the caller's frame and the count as they were.
TEST_F(DeepNeuralFragmentorTest, StoppedAndFailedRunsLeaveTheFrame)
{
    m_fragmentor->SetSettings(Settings("identity_3", 256, 3));
    const SP<RecordingProgress> progress(new RecordingProgress);
    progress->stopAfter = 1;
    m_fragmentor->SetProgressController(progress);
    SP<IDataVideo> frame = Varied(PIX_FMT_BGR24, 600, 500);
    const SP<IDataVideo> original = frame;
    const std::vector<std::uint8_t> bytes = Bytes(*frame);
    m_fragmentor->Process(frame);
    EXPECT_EQ(frame, original);
    EXPECT_EQ(Bytes(*frame), bytes);
    EXPECT_EQ(progress->reports, (std::vector<std::string>{"max 9", "set 0"}));
    EXPECT_EQ(ProcessedCount(*m_fragmentor), 0u);

    // Three channels in, one plane out: the output is shorter than the tile.
    m_fragmentor->SetSettings(Settings("mix_3to1", 256, 3));
    EXPECT_THROW(m_fragmentor->Process(frame), EffectException);
    EXPECT_EQ(frame, original);
    EXPECT_EQ(ProcessedCount(*m_fragmentor), 0u);
}

// Tiling that cannot advance, or negative margins and overlaps, are refused; the held settings stay.
TEST_F(DeepNeuralFragmentorTest, TilingThatCannotAdvanceIsRefused)
{
    m_fragmentor->SetSettings(Settings("identity_1", 128, 1));
    std::vector<SettingsEffectDeepNeuralFragmentor> refused(5, Settings("identity_3", 128, 3));
    refused[0].overlapX = 96;  // 16 + 96 + 16 = 128: no step
    refused[1].overlapY = -1;
    refused[2].crop.left = static_cast<std::uint32_t>(-4);
    refused[3].crop = CropInfo(0, 0, 60, 60);
    refused[4] = Settings("identity_3", 64, 3);  // 16 + 32 + 16
    for (const SettingsEffectDeepNeuralFragmentor& settings : refused)
        EXPECT_THROW(m_fragmentor->SetSettings(settings), EffectException);
    SP<IDataVideo> frame = Varied(PIX_FMT_BGR24, 100, 80);
    m_fragmentor->Process(frame);
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_GRAY8);
}

// New margins or overlaps alone are taken over without loading the model again.
TEST_F(DeepNeuralFragmentorTest, NewTilingAloneKeepsTheModel)
{
    QFile::remove(QString::fromStdString(Models().Path("copy")));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Models().Path("identity_3")),
                            QString::fromStdString(Models().Path("copy"))));
    SettingsEffectDeepNeuralFragmentor settings = Settings("copy", 128, 3);
    m_fragmentor->SetSettings(settings);
    Models().Write("copy", QByteArray("no longer a model"));
    settings.overlapX = 8;
    settings.crop = CropInfo(4, 4, 16, 16);
    EXPECT_NO_THROW(m_fragmentor->SetSettings(settings));
    const auto pads = m_factory->GetJournal().Of(JournalEntry::SetSettings, SettingsEffectPad::CLASS_ID);
    EXPECT_EQ(dynamic_cast<const SettingsEffectPad&>(*pads.back().settings).Crop, CropInfo(4, 4, 16, 16));
    SP<IDataVideo> frame = Varied(PIX_FMT_BGR24, 300, 200);
    const std::vector<std::uint8_t> bytes = Bytes(*frame);
    m_fragmentor->Process(frame);
    EXPECT_TRUE(Bytes(*frame) == bytes);
}

// Model files: missing or outside the libraries code 2, unbuildable or of a fixed size unlike the tile 3.
TEST_F(DeepNeuralFragmentorTest, ModelFilesThatDoNotServeAreRefused)
{
    Models().Write("garbage", QByteArray("no model"));
    std::string filename;
    EXPECT_EQ(ImageFxCode([&] { m_fragmentor->SetSettings(Settings("missing", 128, 3)); }, &filename), 2);
    EXPECT_EQ(filename, Models().Path("missing"));
    EXPECT_EQ(ImageFxCode([&] { m_fragmentor->SetSettings(Settings("garbage", 128, 3)); }), 3);
    EXPECT_EQ(ImageFxCode([&] { m_fragmentor->SetSettings(Settings("fixed_3", 128, 3)); }), 3);
    SettingsEffectDeepNeuralFragmentor fixed = Settings("fixed_3", 64, 3);
    fixed.overlapX = fixed.overlapY = 8;
    fixed.crop = CropInfo(4, 4, 4, 4);
    EXPECT_EQ(ImageFxCode([&] { m_fragmentor->SetSettings(fixed); }), 0);
    const Core::Property statistic = m_fragmentor->GetStatistic();
    EXPECT_EQ(statistic["count"].GetUInt(), 0u);
    EXPECT_EQ(statistic[Core::PerformanceTimer::IMPL_NAME].GetString(), "EFFECT_DEEP_NEURAL_FRAGMENTOR_NN");
}

}  // namespace
}  // namespace Testing
}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
