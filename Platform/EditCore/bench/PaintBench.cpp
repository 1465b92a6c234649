// Live preview of a dragged slider on a 24-megapixel photo: the adjust tool's painter run (PaintStart
// without a point, one PaintEffect per slider value, PaintStop), with a mask blender over the runtime's
// vibrance or the benchmarks' table lookup. Each PaintEffect waits for its temporary frame before the next,
// as a slider moved at about 60 Hz would be paced; the counters are the median and 95th percentile of the
// time from the call to its temporary frame, and the time from PaintStop to its frame event. Run once over
// the whole image and once with a selection of the top half set first, so that the blend by weights is
// measured too.
//
// Beside it, the drags of a tool's preset over the preset already applied (a per-pixel package of the
// filters): a slider drag changes the package's effects, a blending drag its blend value; both paint with
// the package painters and are measured the same way.

#include "BenchSupport.h"

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using Clock = std::chrono::steady_clock;

using namespace Bench;

constexpr int MOVES = 60;
constexpr auto PACE = std::chrono::microseconds(16667);
constexpr auto TIMEOUT = std::chrono::seconds(10);

// A selection of the top half.
SP<Proc::IDataVideo> MakeTopHalf()
{
    SP<Proc::IDataVideo> mask = MakeFrame(Proc::PIX_FMT_GRAY8);
    const Proc::Plane plane = mask->GetPlane(0);
    for (std::uint32_t y = 0; y < HEIGHT; ++y)
        std::memset(plane.GetOffsetPtr(0, y), y < HEIGHT / 2 ? 255 : 0, WIDTH);
    return mask;
}

// Notes when temporary frames and frames arrive.
class FrameClock : public IDrawerEventHandler
{
public:
    void HandleUndo(const DrawerEventUndo&) override {}
    void HandleFrame(const DrawerEventFrame&) override { Note(m_frames); }
    void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
    void HandleFrameTemporary(const DrawerEventFrameTemporary&) override { Note(m_temporaries); }
    void HandleForeground(const DrawerEventForeground&) override {}
    void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
    void HandleChangeShapeItem(const DrawerEventShapeItem&) override {}

    std::size_t Temporaries() const { return Count(m_temporaries); }
    std::size_t Frames() const { return Count(m_frames); }
    // The arrival of the count-th temporary frame or frame (1 the first); false after the time-out.
    bool WaitTemporary(std::size_t count, Clock::time_point& when)
    {
        return Wait(m_temporaries, count, when);
    }
    bool WaitFrame(std::size_t count, Clock::time_point& when) { return Wait(m_frames, count, when); }

private:
    void Note(std::vector<Clock::time_point>& list)
    {
        const Clock::time_point now = Clock::now();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            list.push_back(now);
        }
        m_arrived.notify_all();
    }
    std::size_t Count(const std::vector<Clock::time_point>& list) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return list.size();
    }
    bool Wait(const std::vector<Clock::time_point>& list, std::size_t count, Clock::time_point& when)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_arrived.wait_for(lock, TIMEOUT, [&] { return list.size() >= count; }))
            return false;
        when = list[count - 1];
        return true;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Clock::time_point> m_temporaries;
    std::vector<Clock::time_point> m_frames;
};

// What the adjust tool sends for a slider value: a mask blender over vibrance, limited to the selection
// when there is one.
EffectsSettings Drag(bool lookup, int strength)
{
    Proc::SettingsEffectVibrance vibrance;
    vibrance.Strength = strength;
    SP<VibranceSettings> effect(new VibranceSettings(vibrance));
    effect->SetImplName(lookup ? LOOKUP : Proc::ImplRudidNames::OPENCV);
    SettingsEffectMaskBlender blender;
    blender.UseSelection = true;
    blender.WholeImageWithoutSelection = true;
    blender.Effects = {effect};
    EffectsSettings settings;
    settings.GetEffects().push_back(
        SP<EffectsPackageWithBrushSettings>(new EffectsPackageWithBrushSettings(blender)));
    settings.GetPackage().SetName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    return settings;
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The value below which the fraction of the sorted values lies.
double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// First arg 0: over the whole image; 1: with a selection of the top half set first. Second arg 0: the
// runtime's vibrance; 1: the table lookup.
void BM_SliderDrag(benchmark::State& state)
{
    StartRuntime();
    const bool withSelection = state.range(0) != 0;
    const bool lookup = state.range(1) != 0;
    QTemporaryDir folder;
    IDovizIded::Initializer initializer;
    initializer.sessionId = "bench";
    initializer.filePath = "photo.png";
    initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
    initializer.initialFrame = MakePhoto();
    const SP<IDovizIded> document = IDovizIded::Create(initializer);
    const SP<IDovizIdedDrawer> drawer = document->GetDrawer();
    FrameClock clock;
    document->GetEventRegistration().RegisterDrawerEventHandler(&clock);
    drawer->SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(),
                               withSelection ? MakeTopHalf() : SP<Proc::IDataVideo>());

    std::vector<double> previews;
    std::vector<double> stops;
    int timeouts = 0;
    for (auto _ : state) {
        drawer->PaintStart(IDovizIdedDrawerPainter::MAX_POS, IDovizIdedDrawerPainter::MAX_POS);
        for (int move = 0; move < MOVES; ++move) {
            const std::size_t seen = clock.Temporaries();
            const Clock::time_point start = Clock::now();
            drawer->PaintEffect(Drag(lookup, move % 2 == 0 ? 10 + move : -10 - move), false);
            Clock::time_point arrived;
            if (clock.WaitTemporary(seen + 1, arrived))
                previews.push_back(Milliseconds(arrived - start));
            else
                ++timeouts;
            std::this_thread::sleep_until(start + PACE);
        }
        const std::size_t frames = clock.Frames();
        const Clock::time_point start = Clock::now();
        drawer->PaintStop(IDovizIdedDrawerPainter::MAX_POS, IDovizIdedDrawerPainter::MAX_POS, false);
        Clock::time_point arrived;
        if (clock.WaitFrame(frames + 1, arrived))
            stops.push_back(Milliseconds(arrived - start));
        else
            ++timeouts;
    }
    document->GetEventRegistration().UnregisterDrawerEventHandler(&clock);
    state.counters["preview_median_ms"] = Percentile(previews, 0.5);
    state.counters["preview_p95_ms"] = Percentile(previews, 0.95);
    state.counters["stop_ms"] = Percentile(stops, 0.5);
    state.counters["timeouts"] = timeouts;
    state.SetLabel(std::string(lookup ? "lookup, " : "vibrance, ") +
                   (withSelection ? "selection of the top half" : "whole image"));
}
BENCHMARK(BM_SliderDrag)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The preset's package: vibrance of the given strength, as the filters apply it.
EffectsSettings PresetPackage(bool lookup, int strength)
{
    Proc::SettingsEffectVibrance vibrance;
    vibrance.Strength = strength;
    SP<VibranceSettings> effect(new VibranceSettings(vibrance));
    effect->SetImplName(lookup ? LOOKUP : Proc::ImplRudidNames::OPENCV);
    EffectsSettings settings;
    settings.GetEffects().push_back(effect);
    settings.GetPackage().SetName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS);
    settings.GetPackage().SetPresetId("bench");
    return settings;
}

// First arg 0: a slider drag (the preset's effects change); 1: a blending drag (its blend value changes).
// Second arg as BM_SliderDrag's: 0 the runtime's vibrance, 1 the table lookup.
void BM_PresetDrag(benchmark::State& state)
{
    StartRuntime();
    const bool blending = state.range(0) != 0;
    const bool lookup = state.range(1) != 0;
    QTemporaryDir folder;
    IDovizIded::Initializer initializer;
    initializer.sessionId = "bench";
    initializer.filePath = "photo.png";
    initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
    initializer.initialFrame = MakePhoto();
    const SP<IDovizIded> document = IDovizIded::Create(initializer);
    const SP<IDovizIdedDrawer> drawer = document->GetDrawer();
    FrameClock clock;
    document->GetEventRegistration().RegisterDrawerEventHandler(&clock);
    drawer->ApplyEffectsSettings(PresetPackage(lookup, 30), {});

    SP<SettingsPainterEffectsPackage> painter;
    if (blending)
        painter = SettingsPainterEffectsPackageBlendSource::Create();
    else
        painter = SettingsPainterEffectsPackageOneInput::Create();
    painter->SetPackageName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS);
    painter->SetPresetId("bench");
    painter->SetRunFlag(true);
    drawer->SetSettingsPainter(painter, nullptr);

    std::vector<double> previews;
    std::vector<double> stops;
    int timeouts = 0;
    for (auto _ : state) {
        drawer->PaintStart(IDovizIdedDrawerPainter::MAX_POS, IDovizIdedDrawerPainter::MAX_POS);
        for (int move = 0; move < MOVES; ++move) {
            const std::size_t seen = clock.Temporaries();
            const Clock::time_point start = Clock::now();
            if (blending) {
                EffectsSettings value;
                value.GetPackage().SetBlendValue(1 + (move * 4) % 254);
                drawer->PaintEffect(value, false);
            } else {
                drawer->PaintEffect(PresetPackage(lookup, move % 2 == 0 ? 10 + move : -10 - move), false);
            }
            Clock::time_point arrived;
            if (clock.WaitTemporary(seen + 1, arrived))
                previews.push_back(Milliseconds(arrived - start));
            else
                ++timeouts;
            std::this_thread::sleep_until(start + PACE);
        }
        const std::size_t frames = clock.Frames();
        const Clock::time_point start = Clock::now();
        drawer->PaintStop(IDovizIdedDrawerPainter::MAX_POS, IDovizIdedDrawerPainter::MAX_POS, false);
        Clock::time_point arrived;
        if (clock.WaitFrame(frames + 1, arrived))
            stops.push_back(Milliseconds(arrived - start));
        else
            ++timeouts;
    }
    document->GetEventRegistration().UnregisterDrawerEventHandler(&clock);
    state.counters["preview_median_ms"] = Percentile(previews, 0.5);
    state.counters["preview_p95_ms"] = Percentile(previews, 0.95);
    state.counters["stop_ms"] = Percentile(stops, 0.5);
    state.counters["timeouts"] = timeouts;
    state.SetLabel(std::string(blending ? "blending drag, " : "slider drag, ") +
                   (lookup ? "lookup" : "vibrance") + " preset");
}
BENCHMARK(BM_PresetDrag)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
