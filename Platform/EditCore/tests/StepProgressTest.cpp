// A step of several effects shows one run of progress: the denoise presets' chains, applied through the
// document, move the bar from its start to its end once, each effect over its share; a stop ends that one
// run; the shares follow the effects' costs and effects that report nothing are passed over.
#include "DocumentTestSupport.h"

#include "Render/StepProgress.h"

#include <EditCore/Drawer/IDovizIdedDrawer.h>

#include <PictureParams/SettingsEffectBlurAdaptive.h>
#include <PictureParams/SettingsEffectDenoiseChromaLuma.h>
#include <PictureParams/SettingsEffectDenoiseDct.h>
#include <PictureParams/SettingsEffectDenoiseOvercompleteWavelet.h>

#include <MediaCore/Settings/SettingsEffectSmartBlur.h>

#include <BaseRuntime/Progress/ProgressControllerStub.h>

#include <opencv2/core.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

// What a view of the step's progress is told, in order; reports may come from several threads.
class BarRecord : public Core::ProgressControllerStub
{
public:
    // Asks to stop once the progress reaches stopAt of the maximum (never when negative).
    explicit BarRecord(double stopAt = -1.0) : m_stopAt(stopAt) {}

    void Notify(Core::NotifyEvent event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        events.push_back(event);
    }
    void SetMaximum(long long value) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        maximum = value;
        ++maximums;
    }
    void SetProgress(long long value) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Moved(value);
    }
    void IncProgress(long long delta) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Moved(positions.empty() ? delta : positions.back() + delta);
    }
    bool CheckForStop() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stopAt >= 0.0 && maximum > 0 && !positions.empty() &&
               static_cast<double>(positions.back()) >= m_stopAt * static_cast<double>(maximum);
    }

    std::vector<Core::NotifyEvent> events;
    long long maximum = 0;
    int maximums = 0;
    std::vector<long long> positions;
    // Reports that came while no run was open (before its start or after its end).
    int outside = 0;

private:
    void Moved(long long value)
    {
        const bool open = !events.empty() && events.back() == Core::NotifyStarted;
        outside += open ? 0 : 1;
        positions.push_back(value);
    }

    mutable std::mutex m_mutex;
    double m_stopAt;
};

IEffectSettings::Ptr EffectOf(const Proc::Settings& settings)
{
    const IEffectSettings::Ptr effect = IEffectSettings::CreateEffectSettings(settings.GetClassId());
    effect->SetEffectSettings(settings);
    return effect;
}

IEffectSettings::Ptr AdaptiveBlur()
{
    Proc::SettingsEffectBlurAdaptive s;
    s.Radius = 2.9;
    s.Sigma = 70.0;
    return EffectOf(s);
}

IEffectSettings::Ptr NonLocalMeans(double luma, double chroma)
{
    Proc::SettingsEffectDenoiseChromaLuma s;
    s.LumaStrength = luma;
    s.ChromaStrength = chroma;
    return EffectOf(s);
}

IEffectSettings::Ptr BlockDct()
{
    Proc::SettingsEffectDenoiseDct s;
    s.Sigma = 20.0;
    return EffectOf(s);
}

IEffectSettings::Ptr WaveletShrinkage(double luma, double chroma)
{
    Proc::SettingsEffectDenoiseOvercompleteWavelet s;
    s.Depth = 8;
    s.LumaStrength = luma;
    s.ChromaStrength = chroma;
    return EffectOf(s);
}

IEffectSettings::Ptr Sharpening(int amount)
{
    Proc::SettingsEffectSmartBlur s;
    s.LumaSharpen = s.ChromaSharpen = amount;
    return EffectOf(s);
}

// The denoise presets, each as the chain of effects its step applies.
struct DenoiseChain
{
    std::string name;
    IEffectSettings::List effects;
};

std::vector<DenoiseChain> DenoiseChains()
{
    return {
        {"Illuminated Room", {AdaptiveBlur(), NonLocalMeans(8.0, 8.0), Sharpening(0)}},
        {"Faint Lamplight", {AdaptiveBlur(), NonLocalMeans(20.0, 8.0), Sharpening(0)}},
        {"Dusk", {BlockDct(), NonLocalMeans(5.0, 5.0), Sharpening(0)}},
        {"Party", {BlockDct(), NonLocalMeans(15.0, 15.0), Sharpening(0)}},
        {"Concert", {WaveletShrinkage(15.0, 45.0), Sharpening(30)}},
        {"Night Scene", {WaveletShrinkage(22.0, 65.0), Sharpening(30)}},
    };
}

// A noisy photo tall enough for every denoise effect to report several steps of its work.
SP<Proc::IDataVideo> NoisyPhoto()
{
    const SP<Proc::IDataVideo> frame = MakePicture(48, 1100);
    cv::Mat noise(static_cast<int>(frame->GetFrameInfo()->height),
                  static_cast<int>(frame->GetFrameInfo()->width), CV_8UC4);
    cv::RNG random(7);
    random.fill(noise, cv::RNG::UNIFORM, cv::Scalar(0, 0, 0, 0), cv::Scalar(40, 40, 40, 1));
    cv::Mat pixels = PixelsOf(*frame);
    pixels += noise;
    return frame;
}

EffectsSettings Step(const IEffectSettings::List& effects)
{
    EffectsSettings settings;
    settings.GetEffects() = effects;
    return settings;
}

// Every denoise preset's step: its view is told one start, with the maximum before any progress, then
// places that never go back and reach the maximum, moving within the work of each effect, and one end.
TEST(StepProgressTest, EveryDenoisePresetMovesOneBarFromItsStartToItsEndOnce)
{
    const SP<Proc::IDataVideo> photo = NoisyPhoto();
    for (const DenoiseChain& chain : DenoiseChains()) {
        SCOPED_TRACE(chain.name);
        DocumentFixture f(photo);
        auto* record = new BarRecord();
        f.Document().SetProgressController(SP<Core::IProgressController>(record));
        f.Drawer().ApplyEffectsSettings(Step(chain.effects), {});
        EXPECT_EQ(f.Drawer().GetStepCount(), 1u);

        EXPECT_EQ(record->events,
                  (std::vector<Core::NotifyEvent>{Core::NotifyStarted, Core::NotifyFinished}));
        EXPECT_EQ(record->maximums, 1);
        ASSERT_GT(record->maximum, 0);
        EXPECT_EQ(record->outside, 0);
        ASSERT_FALSE(record->positions.empty());
        for (std::size_t i = 1; i < record->positions.size(); ++i)
            EXPECT_LE(record->positions[i - 1], record->positions[i]) << "report " << i;
        EXPECT_EQ(record->positions.back(), record->maximum);
        // The denoise effects report every quarter of their work at least: the bar moves on its way.
        std::size_t inside = 0;
        for (const long long position : record->positions)
            inside += position > 0 && position < record->maximum ? 1 : 0;
        EXPECT_GE(inside, 4u);
    }
}

// A stop asked half way through a preset's step ends its one run with a stop, told once; the step does not
// land.
TEST(StepProgressTest, AStopEndsTheStepsOneRun)
{
    const SP<Proc::IDataVideo> photo = NoisyPhoto();
    for (const DenoiseChain& chain : DenoiseChains()) {
        SCOPED_TRACE(chain.name);
        DocumentFixture f(photo);
        const std::uint32_t before = f.CurrentChecksum();
        auto* record = new BarRecord(0.5);
        f.Document().SetProgressController(SP<Core::IProgressController>(record));
        f.Drawer().ApplyEffectsSettings(Step(chain.effects), {});
        EXPECT_EQ(f.Drawer().GetStepCount(), 0u);
        EXPECT_EQ(f.CurrentChecksum(), before);
        EXPECT_EQ(record->events, (std::vector<Core::NotifyEvent>{Core::NotifyStarted, Core::NotifyStopped}));
        EXPECT_EQ(record->outside, 0);
    }
}

// The stages share the run by their costs (one without a cost counts as the cheapest); a stage that
// reports nothing is passed over when the next begins, one of unknown length moves the run at its end,
// and reports of several threads at once never take the run back.
TEST(StepProgressTest, StagesShareTheRunByTheirCosts)
{
    auto* record = new BarRecord();
    const SP<Core::IProgressController> target(record);
    const SP<StepProgress> progress = StepProgress::Create(target, {4.0, 2.0, 0.0, 2.0});
    const long long total = StepProgress::TOTAL;
    EXPECT_EQ(progress->Bounds(),
              (std::vector<long long>{0, total * 4 / 10, total * 6 / 10, total * 8 / 10, total}));

    progress->BeginStage(0);
    EXPECT_TRUE(record->events.empty()) << "nothing shows before an effect reports";
    progress->Notify(Core::NotifyStarted);
    progress->SetMaximum(400);
    progress->SetProgress(0);
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                progress->IncProgress(1);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(record->positions.back(), total * 2 / 10);
    progress->Notify(Core::NotifyFinished);
    EXPECT_EQ(record->positions.back(), total * 4 / 10);

    // The second stage reports nothing; the third reports a run of unknown length.
    progress->BeginStage(1);
    progress->BeginStage(2);
    EXPECT_EQ(record->positions.back(), total * 6 / 10);
    progress->Notify(Core::NotifyStarted);
    progress->SetMaximum(0);
    progress->IncProgress(5);
    EXPECT_EQ(record->positions.back(), total * 6 / 10);
    progress->Notify(Core::NotifyFinished);
    EXPECT_EQ(record->positions.back(), total * 8 / 10);
    progress->BeginStage(3);
    progress->Finish();

    EXPECT_EQ(record->events, (std::vector<Core::NotifyEvent>{Core::NotifyStarted, Core::NotifyFinished}));
    EXPECT_EQ(record->maximum, total);
    for (std::size_t i = 1; i < record->positions.size(); ++i)
        EXPECT_LE(record->positions[i - 1], record->positions[i]) << "report " << i;
    EXPECT_EQ(record->positions.back(), total);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
