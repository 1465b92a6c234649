// The threaded grid max-flow against Boost's Boykov-Kolmogorov max-flow on the same generated grids:
// a noisy bright ellipse on a dark ground with a seeded disc and a sink border (4000 x 3000 and
// 2000 x 1500), and independent random capacities. Graphs are built outside the timing; only the solve
// is timed. Each side reports its flow, and the second side to run on a grid checks that the flows agree.
// peak_rss_MB is the growth of the peak resident size over the picture and capacity arrays; run one side
// per process (--benchmark_filter) for the cleanest figure. Boost is skipped with less than 6 GB free.

#include "../tests/GridFlowTestKit.h"
#include "BenchSupport.h"

#include <ImageFx/Segmentation/GridGraphSegmentation.h>
#include <ImageFx/Segmentation/GridGraph_2D_4C_MT.h>

#include <PictureParams/SettingsEffectSegmentation.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Progress/ProgressControllerStub.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>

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

const GridCaps& Grid(int w, int h, int kind)
{
    static std::map<std::string, std::unique_ptr<GridCaps>> grids;
    const std::string key = std::to_string(w) + "x" + std::to_string(h) + "/" + std::to_string(kind);
    auto& slot = grids[key];
    if (!slot) {
        slot = std::make_unique<GridCaps>(kind == kPicture
                                              ? PictureCaps(EllipsePicture(w, h, 12.0, 7), w, h, 3200.0, 5)
                                              : RandomCaps(w, h, 7));
    }
    return *slot;
}

// Flow found per grid by the side that ran first.
std::map<std::string, long long>& Flows()
{
    static std::map<std::string, long long> flows;
    return flows;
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

// Starts a peak measurement from the current resident size.
long long ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKiB("VmRSS");
}

void CheckFlow(benchmark::State& state, const std::string& key, long long flow)
{
    state.counters["flow"] = static_cast<double>(flow);
    auto& flows = Flows();
    const auto it = flows.find(key);
    if (it == flows.end()) {
        flows[key] = flow;
    } else if (it->second != flow) {
        state.SkipWithError("the two max-flows differ");
    }
}

// Args: width, height, grid kind, workers.
void BM_GridGraphMaxFlow(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int kind = static_cast<int>(state.range(2)), workers = static_cast<int>(state.range(3));
    const GridCaps& caps = Grid(w, h, kind);
    const std::string key = std::to_string(w) + "x" + std::to_string(h) + "/" + std::to_string(kind);
    long long flow = 0;
    long long peakKiB = 0;
    for (auto _ : state) {
        const long long before = ResetPeak();
        GridGraph_2D_4C_MT<short, short, short> graph(w, h, workers, 640,
                                                      Zelbor::Core::g_ProgressControllerStub);
        graph.set_caps(caps.source.data(), caps.sink.data(), caps.left.data(), caps.right.data(),
                       caps.up.data(), caps.down.data());
        const auto start = std::chrono::steady_clock::now();
        graph.compute_maxflow();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peakKiB = std::max(peakKiB, StatusKiB("VmHWM") - before);
        flow = CutValue(caps, [&graph](int x, int y) { return graph.is_sink_side(x, y); });
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKiB) / 1024.0;
    CheckFlow(state, key, flow);
}

// Args: width, height, grid kind.
void BM_BoostMaxFlow(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int kind = static_cast<int>(state.range(2));
    if (AvailableKiB() < 6LL * 1024 * 1024) {
        state.SkipWithError("less than 6 GB free: Boost's graph does not fit");
        return;
    }
    const GridCaps& caps = Grid(w, h, kind);
    const std::string key = std::to_string(w) + "x" + std::to_string(h) + "/" + std::to_string(kind);
    long long flow = 0;
    long long peakKiB = 0;
    for (auto _ : state) {
        const long long before = ResetPeak();
        auto graph = std::make_unique<BoostGridFlow>(caps);
        const auto start = std::chrono::steady_clock::now();
        flow = graph->Solve();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peakKiB = std::max(peakKiB, StatusKiB("VmHWM") - before);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKiB) / 1024.0;
    CheckFlow(state, key, flow);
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
BENCHMARK(BM_BoostMaxFlow)
    ->ArgNames({"w", "h", "random"})
    ->Args({4000, 3000, kPicture})
    ->Args({2000, 1500, kPicture})
    ->Args({1000, 1000, kRandom})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_GridGraphMaxFlow)
    ->ArgNames({"w", "h", "random", "workers"})
    ->Args({4000, 3000, kPicture, 12})
    ->ArgsProduct({{2000}, {1500}, {kPicture}, {1, 2, 8, 12}})
    ->ArgsProduct({{1000}, {1000}, {kRandom}, {1, 2, 8, 12}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
