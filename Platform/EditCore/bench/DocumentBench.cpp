// Speed of the document on a 24-megapixel photo: applying one per-pixel colour effect against copying
// the frame once, undoing and redoing that step, walking a history of 50 steps, and a 1920x1280 preview.
//
// Two effects are measured: the runtime's vibrance (floating-point work per pixel) and the benchmarks'
// table lookup (one read and one write per byte, the cheapest a colour effect gets).

#include "BenchSupport.h"

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/VibranceSettings.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Bench;

struct Document
{
    QTemporaryDir folder;
    SP<IDovizIded> document;
    SP<IDovizIdedDrawer> drawer;
    SP<IDovizIdedUndoBase> undo;

    Document()
    {
        StartRuntime();
        IDovizIded::Initializer initializer;
        initializer.sessionId = "bench";
        initializer.filePath = "photo.png";
        initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
        initializer.initialFrame = MakePhoto();
        document = IDovizIded::Create(initializer);
        drawer = document->GetDrawer();
        undo = document->GetUndoEngine();
    }
};

EffectsSettings Colour(bool lookup, int strength, int index)
{
    Proc::SettingsEffectVibrance settings;
    settings.Strength = strength;
    SP<VibranceSettings> effect(new VibranceSettings(settings));
    effect->SetImplName(lookup ? LOOKUP : Proc::ImplRudidNames::OPENCV);
    EffectsSettings package;
    package.GetEffects().push_back(effect);
    package.GetPackage().SetName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    package.GetPackage().SetIndex(index);
    return package;
}

BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// One apply of the package at its index: the step is replaced each time, so the history stays one step.
void BM_Apply(benchmark::State& state)
{
    Document d;
    const bool lookup = state.range(0) != 0;
    int strength = 1;
    for (auto _ : state) {
        d.drawer->ApplyEffectsSettings(Colour(lookup, strength, 0), {});
        strength = strength % 40 + 1;
    }
    state.SetLabel(lookup ? "lookup" : "vibrance");
}
// The effect runs on worker threads: timed by the wall clock, not the calling thread's processor time.
BENCHMARK(BM_Apply)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

// The median of five copies of the photo's frame (BGRA), in milliseconds.
double FrameCopyMs()
{
    const std::size_t bytes = std::size_t{WIDTH} * HEIGHT * 4;
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to(bytes, 2);
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}

// One undo and one redo of an applied step, both timed: an iteration is the pair, and the counters
// split it (undo_ms, redo_ms, each per iteration). Timing only one of the two while the other ran
// untimed made a run of microseconds of undo repeat a 10 ms redo a hundred thousand times (minutes a
// run) and hid the redo. Baseline in the same run: one copy of the photo's frame (copy_ms); ratio: the
// pair over the copy.
void BM_UndoRedo(benchmark::State& state)
{
    Document d;
    d.drawer->ApplyEffectsSettings(Colour(true, 10, 0), {});
    using Clock = std::chrono::steady_clock;
    Clock::duration undo{};
    Clock::duration redo{};
    for (auto _ : state) {
        const auto start = Clock::now();
        d.undo->Undo();
        const auto middle = Clock::now();
        d.undo->Redo();
        const auto end = Clock::now();
        undo += middle - start;
        redo += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double undoMs = std::chrono::duration<double, std::milli>(undo).count() / iterations;
    const double redoMs = std::chrono::duration<double, std::milli>(redo).count() / iterations;
    const double copyMs = FrameCopyMs();
    state.counters["undo_ms"] = undoMs;
    state.counters["redo_ms"] = redoMs;
    state.counters["copy_ms"] = copyMs;
    state.counters["ratio"] = (undoMs + redoMs) / copyMs;
    state.SetLabel("undo and redo");
}
BENCHMARK(BM_UndoRedo)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 1920x1280 preview of a colour effect on top of the current image (first arg 0: the scaled image is
// kept from the previous preview, as while a slider is dragged; 1: the image changed since, so it is
// scaled again; second arg: 1 the lookup, 0 vibrance).
void BM_RenderPreview(benchmark::State& state)
{
    Document d;
    const bool cold = state.range(0) != 0;
    const bool lookup = state.range(1) != 0;
    Conf::FrameInfo request;
    request.width = 1920;
    request.height = 1280;
    const PreviewPolicy policy;
    int strength = 1;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            d.drawer->ApplyEffectsSettings(Colour(true, strength, 0), {});
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(d.drawer->RenderPreview(Colour(lookup, strength, -1), request, policy, -1));
        strength = strength % 40 + 1;
    }
    state.SetLabel(std::string(cold ? "scaled again, " : "scaled image kept, ") +
                   (lookup ? "lookup" : "vibrance"));
}
BENCHMARK(BM_RenderPreview)->ArgsProduct({{0, 1}, {1, 0}})->UseRealTime()->Unit(benchmark::kMillisecond);

// Bytes of this process's resident memory: now (VmRSS) or at its peak (VmHWM); 0 where unknown.
std::uint64_t ResidentBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stoull(line.substr(field.size() + 1)) * 1024;
    }
    return 0;
}

// Starts the peak (VmHWM) again from the memory in use now, where the system allows it.
void ResetResidentPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// A history of 50 steps, each a colour effect of its own on the one before, walked back to the photo as
// opened and forward again to the last step, one undo or redo at a time (arg: 1 the lookup, 0 vibrance).
// Counters: the worst and the median undo or redo, and the process's peak resident memory while the
// steps were applied and walked (from before the document was made), beside the memory before it.
void BM_HistoryWalk(benchmark::State& state)
{
    constexpr int STEPS = 50;
    const bool lookup = state.range(0) != 0;
    StartRuntime();
    const std::uint64_t before = ResidentBytes("VmRSS");
    ResetResidentPeak();
    std::vector<double> moves;
    {
        Document d;
        for (int step = 1; step <= STEPS; ++step) {
            // A package without a name: each step is one of its own, made on the step before.
            EffectsSettings package = Colour(lookup, step % 2 == 0 ? 3 : -2, -1);
            package.GetPackage().SetName(std::string());
            d.drawer->ApplyEffectsSettings(package, {});
        }
        const auto timed = [&](const auto& move) {
            const auto start = std::chrono::steady_clock::now();
            move();
            moves.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        };
        for (auto _ : state) {
            for (int step = 0; step < STEPS; ++step)
                timed([&] { d.undo->Undo(); });
            for (int step = 0; step < STEPS; ++step)
                timed([&] { d.undo->Redo(); });
        }
        if (d.drawer->GetCurrentPosition() != STEPS)
            state.SkipWithError("the walk did not end on the last step");
    }
    state.counters["worst_step_ms"] = Percentile(moves, 1.0);
    state.counters["median_step_ms"] = Percentile(moves, 0.5);
    state.counters["peak_rss_mb"] = static_cast<double>(ResidentBytes("VmHWM")) / (1 << 20);
    state.counters["rss_before_mb"] = static_cast<double>(before) / (1 << 20);
    state.SetLabel(lookup ? "lookup" : "vibrance");
}
BENCHMARK(BM_HistoryWalk)->Arg(1)->Arg(0)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
