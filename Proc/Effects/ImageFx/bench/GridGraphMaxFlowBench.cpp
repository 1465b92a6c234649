// The threaded grid max-flow beside Boost's Boykov-Kolmogorov max-flow on the same generated grids: a
// noisy bright ellipse on a dark ground with a seeded disc and a sink border (4000 x 3000 and 2000 x 1500),
// and independent random capacities. Both solvers get the same graph from the same capacity arrays: every
// pixel a node, the same terminal links, the same link capacities each way. Graphs are built outside the
// timing; only the solve is timed.
//
// Boost solves each grid once per process, on first use, and every run of ours on that grid reports that
// time as baseline_ms and its own mean over baseline_ms as ratio. The run fails when our cut's value is not
// Boost's flow. Workers 0 stands for as many as the process may use. peak_rss_MB is the growth of the peak
// resident size over the picture and capacity arrays; boost_peak_rss_MB is Boost's, measured before ours.
//
// Ratios against the figures of earlier notes: at 4000 x 3000 Boost's solve is memory bound (its graph
// takes about 4.8 GB, walked in no order a cache could follow) and single-threaded, so it slows down far
// more than our solver when other processes share the memory bus. Boost took 21-22 s in pinned runs on a
// quiet machine but 28.5-68 s in the runs behind the earlier figure, and 57-113 s here at a load of 20-45;
// the solver of that time, 16.1 s beside Boost's 74.3 s at load 40, gives again the earlier 0.22 where quiet
// runs gave it 0.33-0.43. A loaded run flatters the ratio: read it with the load beside it, and on a loaded
// machine compare solvers with each other rather than with Boost.
//
// BM_GridGraphMaxFlowWorkers answers whether more workers are ever slower than fewer. The earlier runs
// that said so timed each worker count in its own benchmark, 3 solves each, minutes apart on a machine
// whose load moved from 20 to 90: the counts saw different machines. Here the counts take turns on the
// same graph and each reports its median and spread. The work does not depend on the count (the merge
// plan is fixed): at 2000 x 1500 the 12 blocks take about a seventh of a one-worker solve and the merges
// on the path to the last one (the last alone half of it), which no second worker can share, most of the
// rest, so more workers gain little. At 1000 x 750 (4 blocks) the last merge is nearly all of it and
// every count takes the same time within the spread. Three things could make more workers slower, and were
// mended: the segments' path counters, neighbours in one cache line, were written by their workers on every
// path; a worker waiting for the merge lock spun on it, keeping a holder that had lost its core to another
// thread from getting it back; and workers with no merge ready woke every half millisecond to look again,
// each wake-up taking the core from a working thread on a loaded machine (at load 40, 3 workers had a
// median of 940 ms against 2 workers' 731 at 2000 x 1500, with the same minimum). Now such a worker ends:
// the worker that frees the last half of a merge takes it.

#include "../tests/GridFlowTestKit.h"
#include "BenchSupport.h"

#include <ImageFx/Segmentation/GridGraphSegmentation.h>
#include <ImageFx/Segmentation/GridGraph_2D_4C_MT.h>

#include <PictureParams/SettingsEffectSegmentation.h>

#include <MediaRuntime/Runtime/ComputingResourceManager.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Progress/ProgressControllerStub.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Zelbor::Proc::GridGraph_2D_4C_MT;
using Zelbor::Proc::Testing::BoostGridFlow;
using Zelbor::Proc::Testing::CutValue;
using Zelbor::Proc::Testing::EllipsePicture;
using Zelbor::Proc::Testing::GridCaps;
using Zelbor::Proc::Testing::PictureCaps;
using Zelbor::Proc::Testing::RandomCaps;

enum GridKind
{
    kPicture = 0,
    kRandom = 1
};

// Workers argument that stands for every core the process may use.
constexpr int kAllWorkers = 0;

std::string GridKey(int w, int h, int kind)
{
    return std::to_string(w) + "x" + std::to_string(h) + "/" + std::to_string(kind);
}

const GridCaps& Grid(int w, int h, int kind)
{
    static std::map<std::string, std::unique_ptr<GridCaps>> grids;
    auto& slot = grids[GridKey(w, h, kind)];
    if (!slot) {
        slot = std::make_unique<GridCaps>(kind == kPicture
                                              ? PictureCaps(EllipsePicture(w, h, 12.0, 7), w, h, 3200.0, 5)
                                              : RandomCaps(w, h, 7));
    }
    return *slot;
}

long long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return std::stoll(line.substr(prefix.size()));
        }
    }
    return 0;
}

long long AvailableKiB()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.compare(0, 13, "MemAvailable:") == 0) {
            return std::stoll(line.substr(13));
        }
    }
    return 0;
}

// Starts a peak measurement from the current resident size. Memory freed by an earlier graph is handed
// back first: left in the heap, it would hold the next graph without growing the resident size.
long long ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKiB("VmRSS");
}

// Boost's solve of one grid: its flow, time and peak resident growth; an empty reason when it ran.
struct BoostRun
{
    long long flow = 0;
    double seconds = 0.0;
    double peakMB = 0.0;
    std::string skipped;
};

const BoostRun& BoostBaseline(int w, int h, int kind)
{
    static std::map<std::string, BoostRun> runs;
    const std::string key = GridKey(w, h, kind);
    const auto it = runs.find(key);
    if (it != runs.end()) {
        return it->second;
    }
    BoostRun& run = runs[key];
    // About 400 bytes a pixel (4.8 GB at 4000 x 3000), with room to spare.
    const long long neededKiB = static_cast<long long>(w) * h * 520 / 1024;
    if (AvailableKiB() < neededKiB) {
        run.skipped = "too little memory free for Boost's graph";
        return run;
    }
    const GridCaps& caps = Grid(w, h, kind);
    const long long before = ResetPeak();
    {
        const auto graph = std::make_unique<BoostGridFlow>(caps);
        const auto start = std::chrono::steady_clock::now();
        run.flow = graph->Solve();
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakMB = static_cast<double>(StatusKiB("VmHWM") - before) / 1024.0;
    }
    malloc_trim(0);
    return run;
}

int UsableWorkers()
{
    return Zelbor::Core::CoreManager::Instance().GetComputingResourceManager().GetMaxResource(
        Zelbor::Core::ComputingResourceManager::CPU);
}

// Args: width, height, grid kind, workers (kAllWorkers: as many as the process may use).
void BM_GridGraphMaxFlow(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int kind = static_cast<int>(state.range(2));
    const int workers = state.range(3) == kAllWorkers ? UsableWorkers() : static_cast<int>(state.range(3));
    const GridCaps& caps = Grid(w, h, kind);
    const BoostRun& boost = BoostBaseline(w, h, kind);
    if (!boost.skipped.empty()) {
        state.SkipWithError(boost.skipped.c_str());
        return;
    }
    long long flow = 0;
    long long peakKiB = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const long long before = ResetPeak();
        GridGraph_2D_4C_MT<short, short, short> graph(w, h, workers, 640,
                                                      Zelbor::Core::g_ProgressControllerStub);
        graph.set_caps(caps.source.data(), caps.sink.data(), caps.left.data(), caps.right.data(),
                       caps.up.data(), caps.down.data());
        const auto start = std::chrono::steady_clock::now();
        graph.compute_maxflow();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        peakKiB = std::max(peakKiB, StatusKiB("VmHWM") - before);
        flow = CutValue(caps, [&graph](int x, int y) { return graph.is_sink_side(x, y); });
        if (flow != boost.flow) {
            const std::string message =
                "the flows differ: ours " + std::to_string(flow) + ", Boost's " + std::to_string(boost.flow);
            state.SkipWithError(message.c_str());
            break;
        }
    }
    const double mean = seconds / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["workers"] = workers;
    state.counters["flow"] = static_cast<double>(flow);
    state.counters["boost_flow"] = static_cast<double>(boost.flow);
    state.counters["baseline_ms"] = boost.seconds * 1000.0;
    state.counters["ratio"] = mean / boost.seconds;
    state.counters["peak_rss_MB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["boost_peak_rss_MB"] = boost.peakMB;
}

// One solve of the grid with the given number of workers, checked against Boost's flow: its seconds, or a
// negative value when the flows differ (the message then says how).
double TimedSolve(const GridCaps& caps, int workers, long long boostFlow, std::string& message)
{
    GridGraph_2D_4C_MT<short, short, short> graph(caps.w, caps.h, workers, 640,
                                                  Zelbor::Core::g_ProgressControllerStub);
    graph.set_caps(caps.source.data(), caps.sink.data(), caps.left.data(), caps.right.data(), caps.up.data(),
                   caps.down.data());
    const auto start = std::chrono::steady_clock::now();
    graph.compute_maxflow();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long long flow = CutValue(caps, [&graph](int x, int y) { return graph.is_sink_side(x, y); });
    if (flow != boostFlow) {
        message = std::to_string(workers) + " workers: the flows differ: ours " + std::to_string(flow) +
                  ", Boost's " + std::to_string(boostFlow);
        return -1.0;
    }
    return elapsed;
}

// Whether more workers are ever slower than fewer, on one grid: every worker count from 1 to as many as the
// process may use solves the same graph in turn, round after round, each round starting at the next count,
// so that a change of the machine's load falls on all counts alike. Per count: median_N_ms, and the
// spread min_N_ms to max_N_ms. worst_over_fewer is the largest median of a count over the smallest median
// of any smaller count: at most 1 when more workers are never slower. Args: width, height, rounds.
void BM_GridGraphMaxFlowWorkers(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int rounds = static_cast<int>(state.range(2));
    const int most = std::max(1, UsableWorkers());
    const GridCaps& caps = Grid(w, h, kPicture);
    const BoostRun& boost = BoostBaseline(w, h, kPicture);
    if (!boost.skipped.empty()) {
        state.SkipWithError(boost.skipped.c_str());
        return;
    }
    std::vector<std::vector<double>> times(static_cast<std::size_t>(most));
    for (auto _ : state) {
        double total = 0.0;
        for (int round = 0; round < rounds; ++round) {
            for (int k = 0; k < most; ++k) {
                const int workers = (round + k) % most + 1;
                std::string message;
                const double seconds = TimedSolve(caps, workers, boost.flow, message);
                if (seconds < 0.0) {
                    state.SkipWithError(message.c_str());
                    return;
                }
                times[static_cast<std::size_t>(workers - 1)].push_back(seconds);
                total += seconds;
            }
        }
        state.SetIterationTime(total);
    }
    double worst = 0.0;
    double fastestFewer = 0.0;
    for (int workers = 1; workers <= most; ++workers) {
        std::vector<double>& t = times[static_cast<std::size_t>(workers - 1)];
        std::sort(t.begin(), t.end());
        const double median =
            t.size() % 2 == 1 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
        const std::string n = std::to_string(workers);
        state.counters["median_" + n + "_ms"] = median * 1e3;
        state.counters["min_" + n + "_ms"] = t.front() * 1e3;
        state.counters["max_" + n + "_ms"] = t.back() * 1e3;
        if (workers > 1)
            worst = std::max(worst, median / fastestFewer);
        fastestFewer = workers == 1 ? median : std::min(fastestFewer, median);
    }
    state.counters["worst_over_fewer"] = worst;
    state.counters["baseline_ms"] = boost.seconds * 1e3;
}

// The graph-cut segmentation effect on a 4000 x 3000 grey picture (the ellipse above, hints: object in the
// centred disc, background on the 5-pixel border), beside the bare solver on the graph the effect builds.
struct EffectInput
{
    Zelbor::SP<Zelbor::Proc::IDataVideo> picture;
    Zelbor::SP<Zelbor::Proc::IDataVideo> hints;
    std::unique_ptr<GridCaps> caps;
};

const EffectInput& GraphCutInput()
{
    static const EffectInput input = [] {
        using namespace Zelbor::Proc;
        const int w = 4000, h = 3000;
        Zelbor::DovizIded::Bench::StartRuntime();
        const std::vector<std::uint8_t> grey = EllipsePicture(w, h, 12.0, 7);
        const GridCaps seeds = PictureCaps(grey, w, h, 3200.0, 5);
        Zelbor::Conf::FrameInfo info;
        info.width = w;
        info.height = h;
        const Zelbor::SP<const IFactoryDataVideo> frames =
            Zelbor::Core::CoreManager::Instance().GetDataVideoFFFactory();
        EffectInput made{frames->CreateDataVideo(PIX_FMT_GRAY8, &info),
                         frames->CreateDataVideo(PIX_FMT_GRAY8, &info), std::make_unique<GridCaps>(w, h)};
        const Plane picture = made.picture->GetPlane(0);
        const Plane hints = made.hints->GetPlane(0);
        GridCaps& caps = *made.caps;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t i = caps.At(x, y);
                picture.GetOffsetPtr(0, y)[x] = grey[i];
                hints.GetOffsetPtr(0, y)[x] = seeds.source[i] ? 255 : seeds.sink[i] ? 0 : 128;
                caps.source[i] = seeds.source[i] ? 1024 : 0;
                caps.sink[i] = !seeds.source[i] && seeds.sink[i] ? 1024 : 0;
                if (x + 1 < w) {
                    const auto c = static_cast<short>(GridGraph::GreyWeight(grey[i], grey[i + 1]));
                    caps.SetRight(x, y, c, c);
                }
                if (y + 1 < h) {
                    const auto c = static_cast<short>(GridGraph::GreyWeight(grey[i], grey[i + w]));
                    caps.SetDown(x, y, c, c);
                }
            }
        }
        return made;
    }();
    return input;
}

void BM_GraphCutEffect(benchmark::State& state)
{
    using namespace Zelbor::Proc;
    const EffectInput& input = GraphCutInput();
    const Zelbor::SP<ITwoInputEffectVideo> effect =
        CreateGridGraphSegmentation(Zelbor::Core::CoreManager::Instance().GetEffectFactory(),
                                    Zelbor::Core::CoreManager::Instance().GetDataVideoFFFactory());
    effect->SetSettings(SettingsEffectSegmentation());
    for (auto _ : state) {
        Zelbor::SP<IDataVideo> frame = input.picture;
        effect->Process(frame, input.hints);
        benchmark::DoNotOptimize(frame.get());
    }
}

void BM_GraphCutSolverOnly(benchmark::State& state)
{
    const GridCaps& caps = *GraphCutInput().caps;
    for (auto _ : state) {
        GridGraph_2D_4C_MT<short, short, short> graph(caps.w, caps.h, 12, 640,
                                                      Zelbor::Core::g_ProgressControllerStub);
        graph.set_caps(caps.source.data(), caps.sink.data(), caps.left.data(), caps.right.data(),
                       caps.up.data(), caps.down.data());
        graph.compute_maxflow();
        benchmark::DoNotOptimize(graph.get_label(0, 0));
    }
}

}  // namespace

BENCHMARK(BM_GraphCutSolverOnly)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GraphCutEffect)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridGraphMaxFlow)
    ->ArgNames({"w", "h", "random", "workers"})
    ->ArgsProduct({{4000}, {3000}, {kPicture}, {1, 2, kAllWorkers}})
    ->ArgsProduct({{2000}, {1500}, {kPicture}, {1, 2, kAllWorkers}})
    ->ArgsProduct({{1000}, {1000}, {kRandom}, {1, 2, kAllWorkers}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_GridGraphMaxFlowWorkers)
    ->ArgNames({"w", "h", "rounds"})
    ->Args({2000, 1500, 7})
    ->Args({1000, 750, 9})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
