// Live preview of a dragged slider on a 24-megapixel photo: the adjust tool's painter run (PaintStart
// without a point, one PaintEffect per slider value, PaintStop), with a mask blender over the runtime's
// vibrance or the benchmarks' table lookup, or over the eight effects of the adjust tool's twelve
// sliders. Each PaintEffect waits for its temporary frame before the next, as a slider moved at about
// 60 Hz would be paced. One iteration is one move, timed by hand from the call to its temporary frame;
// a drag ends (PaintStop) every 60 moves. Counters: the median and 95th percentile of the moves, and
// beside them the baseline measured in the same run between the moves: one copy of the frame the preview
// writes (the photo's size, or the size the view shows it at) over the same thread pool, with the ratios
// to it; and the time from PaintStop to its frame event. Run over the whole image and with a selection of
// the top half set first (the blend by weights), at full size and at the size a 1600 x 900 view shows the
// photo at (1326 x 884), as the editing window previews it.
//
// Beside it, the drags of a tool's preset over the preset already applied (a per-pixel package of the
// filters): a slider drag changes the package's effects, a blending drag its blend value; both paint with
// the package painters and are measured the same way.

#include "AdjustSliderEffects.h"
#include "BenchSupport.h"

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/BalanceLumaSettings.h>
#include <EditCore/Effects/ColorBalanceAutoSettings.h>
#include <EditCore/Effects/ColorBalanceSettings.h>
#include <EditCore/Effects/DetailsEnhanceSettings.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/InverseDiffusionSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Effects/SmartBlurSettings.h>
#include <EditCore/Effects/TintTemperatureSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectDetailsEnhance.h>
#include <PictureParams/SettingsEffectInverseDiffusion.h>
#include <PictureParams/SettingsEffectTintTemperature.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>

#include <benchmark/benchmark.h>
#include <glog/logging.h>
#include <opencv2/core.hpp>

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
// The size a 1600 x 900 view shows the photo at.
constexpr int VIEW_WIDTH = 1326;
constexpr int VIEW_HEIGHT = 884;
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

// What a slider of the adjust tool's panel drives.
enum class Driven
{
    Vibrance,
    Lookup,
    // The eight effects of the twelve sliders, each at 15 (10 for the sliders that start at 0), the
    // dragged one (brightness) at the value.
    AllTwelve,
};

// What the adjust tool sends for a slider value: a mask blender over the driven effects, limited to the
// selection when there is one.
EffectsSettings Drag(Driven driven, int value)
{
    SettingsEffectMaskBlender blender;
    blender.UseSelection = true;
    blender.WholeImageWithoutSelection = true;
    if (driven == Driven::AllTwelve) {
        for (const IEffectSettings::Ptr& effect : AdjustSliderEffects(value))
            blender.Effects.push_back(effect);
    } else {
        Proc::SettingsEffectVibrance vibrance;
        vibrance.Strength = value;
        SP<VibranceSettings> effect(new VibranceSettings(vibrance));
        effect->SetImplName(driven == Driven::Lookup ? LOOKUP : Proc::ImplRudidNames::OPENCV);
        blender.Effects = {effect};
    }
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

// The baseline: a copy of a BGRA frame of a size in bands of rows over OpenCV's pool, the pool the
// previews render on.
class FrameCopy
{
public:
    FrameCopy(int width, int height)
        : m_rowBytes(static_cast<std::size_t>(width) * 4),
          m_rows(static_cast<std::size_t>(height)),
          m_from(m_rowBytes * m_rows, 1),
          m_to(m_rowBytes * m_rows, 2)
    {
    }

    // Copies once; the milliseconds it took.
    double Time()
    {
        constexpr std::size_t BAND_ROWS = 64;
        const int bands = static_cast<int>((m_rows + BAND_ROWS - 1) / BAND_ROWS);
        const Clock::time_point start = Clock::now();
        cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
            const std::size_t first = static_cast<std::size_t>(range.start) * BAND_ROWS;
            const std::size_t end = std::min(m_rows, static_cast<std::size_t>(range.end) * BAND_ROWS);
            std::memcpy(m_to.data() + first * m_rowBytes, m_from.data() + first * m_rowBytes,
                        (end - first) * m_rowBytes);
        });
        benchmark::DoNotOptimize(m_to.data());
        benchmark::ClobberMemory();
        return Milliseconds(Clock::now() - start);
    }

private:
    std::size_t m_rowBytes;
    std::size_t m_rows;
    std::vector<std::uint8_t> m_from;
    std::vector<std::uint8_t> m_to;
};

// Args: 0 the whole image, 1 a selection of the top half set first; what the slider drives (Driven); 0 the
// previews at full size, 1 at the view's size.
void BM_SliderDrag(benchmark::State& state)
{
    StartRuntime();
    const bool withSelection = state.range(0) != 0;
    const auto driven = static_cast<Driven>(state.range(1));
    const bool viewSize = state.range(2) != 0;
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
    if (viewSize)
        drawer->SetPreviewSize(VIEW_WIDTH, VIEW_HEIGHT);
    FrameCopy copy(viewSize ? VIEW_WIDTH : static_cast<int>(WIDTH),
                   viewSize ? VIEW_HEIGHT : static_cast<int>(HEIGHT));

    // The end of a drag: PaintStop until its frame event.
    std::vector<double> stops;
    int timeouts = 0;
    const auto stop = [&] {
        const std::size_t frames = clock.Frames();
        const Clock::time_point start = Clock::now();
        drawer->PaintStop(IDovizIdedDrawerPainter::MAX_POS, IDovizIdedDrawerPainter::MAX_POS, false);
        Clock::time_point arrived;
        if (clock.WaitFrame(frames + 1, arrived))
            stops.push_back(Milliseconds(arrived - start));
        else
            ++timeouts;
    };

    std::vector<double> previews;
    std::vector<double> baselines;
    int move = 0;
    for (auto _ : state) {
        if (move % MOVES == 0) {
            if (move > 0)
                stop();
            drawer->PaintStart(IDovizIdedDrawerPainter::MAX_POS, IDovizIdedDrawerPainter::MAX_POS);
        }
        const int step = move % MOVES;
        const int value = step % 2 == 0 ? 10 + step : -10 - step;
        const std::size_t seen = clock.Temporaries();
        const Clock::time_point start = Clock::now();
        drawer->PaintEffect(Drag(driven, value), false);
        Clock::time_point arrived;
        if (clock.WaitTemporary(seen + 1, arrived)) {
            previews.push_back(Milliseconds(arrived - start));
            state.SetIterationTime(std::chrono::duration<double>(arrived - start).count());
        } else {
            ++timeouts;
            state.SetIterationTime(std::chrono::duration<double>(TIMEOUT).count());
        }
        // The baseline between the moves, under the same load as they run.
        baselines.push_back(copy.Time());
        ++move;
        std::this_thread::sleep_until(start + PACE);
    }
    stop();
    document->GetEventRegistration().UnregisterDrawerEventHandler(&clock);
    const double median = Percentile(previews, 0.5);
    const double p95 = Percentile(previews, 0.95);
    const double baseline = Percentile(baselines, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["baseline_ms"] = baseline;
    state.counters["ratio"] = baseline > 0 ? median / baseline : 0;
    state.counters["p95_ratio"] = baseline > 0 ? p95 / baseline : 0;
    state.counters["stop_ms"] = Percentile(stops, 0.5);
    state.counters["timeouts"] = timeouts;
    static const char* const NAMES[] = {"vibrance", "lookup", "all twelve sliders"};
    state.SetLabel(std::string(NAMES[state.range(1)]) + ", " +
                   (withSelection ? "selection of the top half" : "whole image") + ", " +
                   (viewSize ? "view's size" : "full size") + "; baseline: a frame copy");
}
BENCHMARK(BM_SliderDrag)
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({0, 2, 1})
    ->Iterations(3 * MOVES)
    ->UseManualTime()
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
