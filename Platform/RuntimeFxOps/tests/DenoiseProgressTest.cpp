// The denoise presets' effects tell their progress from the start of their work to its end: each effect of
// a preset's chain announces its run before any of its work, and its reports come at least once in every
// quarter of that work, so that the bar of the preset's button shows and moves for the whole apply.

#include "OperationEffectsTestSupport.h"

#include <MediaCore/Settings/SettingsEffectSmartBlur.h>
#include <PictureParams/SettingsEffectBlurAdaptive.h>
#include <PictureParams/SettingsEffectDenoiseChromaLuma.h>
#include <PictureParams/SettingsEffectDenoiseDct.h>
#include <PictureParams/SettingsEffectDenoiseOvercompleteWavelet.h>

#include <BaseRuntime/Exceptions/EffectStopped.h>
#include <BaseRuntime/Progress/ProgressControllerStub.h>

#include <opencv2/photo.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace OperationTests {
namespace {

// What one effect's run told its progress, in order; reports may come from several threads.
class ProgressRecord : public Core::ProgressControllerStub
{
public:
    struct Run
    {
        std::string effect;
        bool started = false;
        bool finished = false;
        bool stopped = false;
        long long maximum = 0;
        // The progress added by each report, in order.
        std::vector<long long> reports;
        // Reports made before the run was announced with its maximum.
        int early = 0;
    };

    explicit ProgressRecord(long long stopAfter = -1) : m_stopAfter(stopAfter) {}

    void Begin(const std::string& effect)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Run run;
        run.effect = effect;
        runs.push_back(run);
    }

    void Notify(Core::NotifyEvent event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Run& run = runs.back();
        run.started = run.started || event == Core::NotifyStarted;
        run.finished = run.finished || event == Core::NotifyFinished;
        run.stopped = run.stopped || event == Core::NotifyStopped;
    }
    void SetMaximum(long long maximum) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        runs.back().maximum = maximum;
    }
    void IncProgress(long long delta) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Run& run = runs.back();
        if (!run.started || run.maximum <= 0)
            ++run.early;
        run.reports.push_back(delta);
        m_done += delta;
    }
    bool CheckForStop() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stopAfter >= 0 && m_done >= m_stopAfter;
    }

    std::vector<Run> runs;

private:
    mutable std::mutex m_mutex;
    long long m_stopAfter;
    long long m_done = 0;
};

// The configuration's classic presets, each as the chain of effects it applies.
struct Preset
{
    std::string name;
    std::function<std::vector<std::shared_ptr<Settings>>()> effects;
};

std::shared_ptr<Settings> Adaptive()
{
    auto s = std::make_shared<SettingsEffectBlurAdaptive>();
    s->Radius = 2.9;
    s->Sigma = 70.0;
    return s;
}

std::shared_ptr<Settings> ChromaLuma(double luma, double chroma)
{
    auto s = std::make_shared<SettingsEffectDenoiseChromaLuma>();
    s->LumaStrength = luma;
    s->ChromaStrength = chroma;
    return s;
}

std::shared_ptr<Settings> Dct()
{
    auto s = std::make_shared<SettingsEffectDenoiseDct>();
    s->Sigma = 20.0;
    return s;
}

std::shared_ptr<Settings> Wavelet(double luma, double chroma)
{
    auto s = std::make_shared<SettingsEffectDenoiseOvercompleteWavelet>();
    s->Depth = 8;
    s->LumaStrength = luma;
    s->ChromaStrength = chroma;
    return s;
}

std::shared_ptr<Settings> Sharpen(int amount)
{
    auto s = std::make_shared<SettingsEffectSmartBlur>();
    s->LumaSharpen = s->ChromaSharpen = amount;
    return s;
}

std::vector<Preset> Presets()
{
    return {
        {"Illuminated Room",
         [] {
             return std::vector{Adaptive(), ChromaLuma(8.0, 8.0), Sharpen(0)};
         }},
        {"Faint Lamplight",
         [] {
             return std::vector{Adaptive(), ChromaLuma(20.0, 8.0), Sharpen(0)};
         }},
        {"Dusk",
         [] {
             return std::vector{Dct(), ChromaLuma(5.0, 5.0), Sharpen(0)};
         }},
        {"Party",
         [] {
             return std::vector{Dct(), ChromaLuma(15.0, 15.0), Sharpen(0)};
         }},
        {"Concert",
         [] {
             return std::vector{Wavelet(15.0, 45.0), Sharpen(30)};
         }},
        {"Night Scene",
         [] {
             return std::vector{Wavelet(22.0, 65.0), Sharpen(30)};
         }},
    };
}

// A noisy picture tall enough for every strip-wise effect to run in several strips.
cv::Mat NoisyPicture()
{
    cv::Mat noisy(2100, 40, CV_8UC3);
    cv::RNG random(5);
    random.fill(noisy, cv::RNG::NORMAL, cv::Scalar(120, 100, 90), cv::Scalar(20, 20, 20));
    return noisy;
}

bool IsSharpen(const std::string& classId)
{
    return classId == SettingsEffectSmartBlur().GetClassId();
}

struct DenoiseProgressTest : ::testing::Test
{
    Runtime runtime;
};

// Every preset, each effect of its chain in turn: the denoise effects announce their run (the bar shows)
// before any of their work, and no report covers more than a quarter of an effect's work, so the bar
// moves through the whole apply; the reports add up to the announced maximum. The sharpening that ends
// some chains is quick and needs no bar.
TEST_F(DenoiseProgressTest, EveryPresetReportsFromTheStartOfEachEffectToItsEnd)
{
    const cv::Mat noisy = NoisyPicture();
    for (const Preset& preset : Presets()) {
        SCOPED_TRACE(preset.name);
        auto* record = new ProgressRecord();
        const SP<Core::IProgressController> progress(record);
        SP<IDataVideo> frame = FrameOfFormat(runtime, PIX_FMT_BGR24, noisy);
        for (const std::shared_ptr<Settings>& settings : preset.effects()) {
            const SP<IOneInputEffectVideo> effect = runtime.One(*settings);
            effect->SetProgressController(progress);
            record->Begin(settings->GetClassId());
            effect->Process(frame);
        }
        for (const ProgressRecord::Run& run : record->runs) {
            SCOPED_TRACE(run.effect);
            if (IsSharpen(run.effect))
                continue;
            ASSERT_TRUE(run.started);
            EXPECT_TRUE(run.finished);
            EXPECT_EQ(run.early, 0);
            ASSERT_GT(run.maximum, 0);
            long long total = 0;
            for (const long long report : run.reports) {
                EXPECT_LE(report * 4, run.maximum);
                total += report;
            }
            EXPECT_EQ(total, run.maximum);
            EXPECT_GE(run.reports.size(), 4u);
        }
        EXPECT_FALSE(SamePixels(PlaneOf(*frame, 0), noisy));
    }
}

// A stop asked while the block transform or the adaptive blur runs ends the run with EffectStopped, its
// progress told so (the bar closes), and the frame as it was; the DCT and the adaptive blur give what
// they gave before they ran in reported pieces.
TEST_F(DenoiseProgressTest, DctAndAdaptiveBlurHearAStopAndKeepTheirResult)
{
    const cv::Mat noisy = NoisyPicture()(cv::Rect(0, 0, 40, 700)).clone();
    cv::Mat bilateral;
    cv::bilateralFilter(noisy, bilateral, 2 * 3 + 1, 70.0, 2.9);
    struct Case
    {
        std::string name;
        std::shared_ptr<Settings> settings;
        cv::Mat expected;
    };
    const std::vector<Case> cases = {{"DCT", Dct(), cv::Mat()}, {"adaptive blur", Adaptive(), bilateral}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SP<IOneInputEffectVideo> effect = runtime.One(*c.settings);
        SP<IDataVideo> whole = FrameOfFormat(runtime, PIX_FMT_BGR24, noisy);
        effect->Process(whole);
        if (!c.expected.empty()) {
            EXPECT_TRUE(SamePixels(PlaneOf(*whole, 0), c.expected));
        }

        auto* record = new ProgressRecord(3);
        effect->SetProgressController(SP<Core::IProgressController>(record));
        record->Begin(c.settings->GetClassId());
        SP<IDataVideo> stopped = FrameOfFormat(runtime, PIX_FMT_BGR24, noisy);
        EXPECT_THROW(effect->Process(stopped), EffectStopped);
        EXPECT_TRUE(SamePixels(PlaneOf(*stopped, 0), noisy));
        EXPECT_TRUE(record->runs.back().stopped);
        EXPECT_FALSE(record->runs.back().finished);

        // Stopped once, the effect runs whole again.
        auto* next = new ProgressRecord();
        effect->SetProgressController(SP<Core::IProgressController>(next));
        next->Begin(c.settings->GetClassId());
        SP<IDataVideo> again = FrameOfFormat(runtime, PIX_FMT_BGR24, noisy);
        effect->Process(again);
        EXPECT_TRUE(SamePixels(PlaneOf(*again, 0), PlaneOf(*whole, 0)));
    }
}

}  // namespace
}  // namespace OperationTests
