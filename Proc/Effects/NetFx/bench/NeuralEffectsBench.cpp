// Speed of the neural runners against OpenCV's dnn module called directly on the same model file, with the
// processing runtime's thread count, every network built and warmed before timing:
//   BM_NeuralBase, BM_Predictor   one 512 x 512 BGR frame through the detectors' runner and the predictor;
//                                 BM_NeuralBase runs BM_OpenCvDnn's call turn about with the runner and
//                                 reports it as baseline_ms beside the ratio
//   BM_OpenCvDnn                  the same frame: blobFromImage, setInput, forward, output copied (baseline)
//   BM_Fragmentor                 a 12 MP frame in tiles of 256 (margins 16, overlaps 32)
//   BM_OpenCvDnnTiles             the same net on the same tile views, without pad, convert or stitch
//   (baseline)
//   BM_Segmentation*              one ISNet pass at 1024 x 1024 (scripts/get-segmentation-model.sh; skipped
//                                 without it) through the predictor and through OpenCV's dnn module
// The model is the benchmark net of NetInference's make_test_models.py (3x3 convolutions, pooling, resizing,
// concatenation, sigmoid; 3 channels in, one out).

#include "../tests/NetFxTestSupport.h"

#include <NetFx/DeepNeuralFragmentor.h>
#include <NetFx/DeepNeuralPredictor.h>

#include <Neural/NeuralBase.h>

#include <ImageFx/Effects/Cutter.h>

#include <PictureParams/SettingsEffectDeepNeuralFragmentor.h>
#include <PictureParams/SettingsEffectDeepNeuralPredictor.h>

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace NN {
namespace Testing {
namespace {

const Zelbor::Testing::TestModels& BenchModels()
{
    static const Zelbor::Testing::TestModels models("ZelborNetFxBench", "NetFx", GLIMMORA_TEST_MODELS_SCRIPT,
                                                    QStringList{"--bench"});
    return models;
}

bool Ready(benchmark::State& state)
{
    StartNeuralRuntime();
    if (!BenchModels().Unavailable().empty()) {
        state.SkipWithError(BenchModels().Unavailable().c_str());
        return false;
    }
    return true;
}

cv::Mat View(const IDataVideo& frame)
{
    const ConstPlane plane = frame.GetPlane(0);
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes / 3), CV_8UC3,
                   const_cast<std::uint8_t*>(plane.data), static_cast<std::size_t>(plane.stride));
}

// The net's answer for one BGR picture, as the runners feed it: x / 255, red first.
std::vector<float> RunDnn(cv::dnn::Net& net, const cv::Mat& picture)
{
    const cv::Mat blob =
        cv::dnn::blobFromImage(picture, 1.0 / 255.0, cv::Size(), cv::Scalar(), true, false, CV_32F);
    net.setInput(blob);
    cv::Mat output = net.forward();
    const float* values = output.ptr<float>();
    return std::vector<float>(values, values + output.total());
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The runner and, in the same iterations, OpenCV's dnn on the same file, turn about, so that both meet
// the same load: the time is the runner's; baseline_ms is dnn's and ratio the runner's over the medians.
// Run apart, one benchmark after the other, the two met different loads and the ratio moved with them
// (0.79 to 1.6 across earlier tries, 1.10-1.16 in a later run): with OpenCV's pool at the machine's 8 cores
// while 6 were allowed, every parallel layer waited for its descheduled threads, which made each time swing
// with the load. Profiled turn about at the allowed cores, the runner's own work around dnn (the resize and
// conversion that leave a frame of the model's size as it is, the output planes' copy) is under 0.1 % of
// the pass; the rest is the same blob, forward and copy as the baseline's.
void BM_NeuralBase(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const SP<Neural::NeuralBase> runner(new Neural::NeuralBase(Effects()));
    runner->SetSettings(Neural::SettingsNeural(BenchModels().Path("bench_net_512"), 512, 512, 3));
    SP<IDataVideo> frame = Varied(PIX_FMT_BGR24, 512, 512);
    cv::dnn::Net net = cv::dnn::readNetFromONNX(BenchModels().Path("bench_net_512"));
    const cv::Mat picture = View(*frame);
    runner->ProcessImpl(frame);
    RunDnn(net, picture);
    using Clock = std::chrono::steady_clock;
    std::vector<double> ours;
    std::vector<double> theirs;
    const auto ms = [](Clock::duration duration) {
        return std::chrono::duration<double, std::milli>(duration).count();
    };
    bool runnerFirst = true;
    for (auto _ : state) {
        // Which goes first changes each time: the second finds the first's data in the caches.
        const Clock::time_point start = Clock::now();
        if (runnerFirst)
            benchmark::DoNotOptimize(runner->ProcessImpl(frame));
        else
            benchmark::DoNotOptimize(RunDnn(net, picture));
        const Clock::time_point middle = Clock::now();
        if (runnerFirst)
            benchmark::DoNotOptimize(RunDnn(net, picture));
        else
            benchmark::DoNotOptimize(runner->ProcessImpl(frame));
        const Clock::time_point end = Clock::now();
        ours.push_back(ms(runnerFirst ? middle - start : end - middle));
        theirs.push_back(ms(runnerFirst ? end - middle : middle - start));
        runnerFirst = !runnerFirst;
        state.SetIterationTime(ours.back() / 1e3);
    }
    const double oursMs = Median(ours);
    const double theirsMs = Median(theirs);
    state.counters["median_ms"] = oursMs;
    state.counters["baseline_ms"] = theirsMs;
    state.counters["ratio"] = oursMs / theirsMs;
    state.counters["threads"] = cv::getNumThreads();
}
BENCHMARK(BM_NeuralBase)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

void BM_Predictor(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const SP<IOneInputEffectVideo> predictor = CreateDeepNeuralPredictor(Effects(), Frames());
    predictor->SetSettings(
        SettingsEffectDeepNeuralPredictor(BenchModels().Path("bench_net_512"), 512, 512, 3));
    SP<IDataVideo> frame = Varied(PIX_FMT_BGR24, 512, 512);
    predictor->Process(frame);
    for (auto _ : state)
        predictor->Process(frame);
}
BENCHMARK(BM_Predictor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCvDnn(benchmark::State& state)
{
    if (!Ready(state))
        return;
    cv::dnn::Net net = cv::dnn::readNetFromONNX(BenchModels().Path("bench_net_512"));
    const SP<IDataVideo> frame = Varied(PIX_FMT_BGR24, 512, 512);
    const cv::Mat picture = View(*frame);
    RunDnn(net, picture);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunDnn(net, picture));
}
BENCHMARK(BM_OpenCvDnn)->Unit(benchmark::kMillisecond)->UseRealTime();

// The segmentation model of scripts/get-segmentation-model.sh, copied into the benchmark's libraries; empty
// when it is not installed (GLIMMORA_SEGMENTATION_MODEL names it, else the editor's libraries hold it).
const std::string& SegmentationModel()
{
    static const std::string path = [] {
        const char* named = std::getenv("GLIMMORA_SEGMENTATION_MODEL");
        const QString installed = named && *named ? QString::fromUtf8(named)
                                                  : QDir::homePath() +
                                                        "/.local/share/Zelbor/Glimmora/0/resources/libraries/"
                                                        "DeepSegmentor512.dat";
        const std::string copy = BenchModels().Path("DeepSegmentor512");
        if (!QFileInfo(installed).isFile() || !QFile::copy(installed, QString::fromStdString(copy)))
            return std::string();
        return copy;
    }();
    return path;
}

// One ISNet pass at 1024 x 1024 through the predictor, and through OpenCV's dnn module (baseline).
void BM_SegmentationPredictor(benchmark::State& state)
{
    if (!Ready(state))
        return;
    if (SegmentationModel().empty()) {
        state.SkipWithError("no segmentation model installed");
        return;
    }
    const SP<IOneInputEffectVideo> predictor = CreateDeepNeuralPredictor(Effects(), Frames());
    predictor->SetSettings(SettingsEffectDeepNeuralPredictor(SegmentationModel(), 1024, 1024, 3));
    SP<IDataVideo> frame = Varied(PIX_FMT_BGR24, 1024, 1024);
    predictor->Process(frame);
    for (auto _ : state)
        predictor->Process(frame);
}
BENCHMARK(BM_SegmentationPredictor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SegmentationOpenCvDnn(benchmark::State& state)
{
    if (!Ready(state))
        return;
    if (SegmentationModel().empty()) {
        state.SkipWithError("no segmentation model installed");
        return;
    }
    cv::dnn::Net net = cv::dnn::readNetFromONNX(SegmentationModel());
    const SP<IDataVideo> frame = Varied(PIX_FMT_BGR24, 1024, 1024);
    const cv::Mat picture = View(*frame);
    RunDnn(net, picture);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunDnn(net, picture));
    // The slowest layers of the last pass, for the notes (on the standard error).
    std::vector<double> times;
    const double total = static_cast<double>(net.getPerfProfile(times)) * 1000.0 / cv::getTickFrequency();
    state.counters["profiled_ms"] = total;
    const std::vector<std::string> names = net.getLayerNames();
    std::vector<std::size_t> order(std::min(times.size(), names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&times](std::size_t a, std::size_t b) { return times[a] > times[b]; });
    for (std::size_t i = 0; i < order.size() && i < 5; ++i) {
        std::cerr << "slowest layer " << names[order[i]] << ": "
                  << times[order[i]] * 1000.0 / cv::getTickFrequency() << " ms\n";
    }
}
BENCHMARK(BM_SegmentationOpenCvDnn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

constexpr std::uint32_t WIDTH = 4000;
constexpr std::uint32_t HEIGHT = 3000;
constexpr int TILE = 256;
constexpr int MARGIN = 16;
constexpr int OVERLAP = 32;

void BM_Fragmentor(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const SP<IOneInputEffectVideo> fragmentor = CreateDeepNeuralFragmentor(Effects(), Frames());
    SettingsEffectDeepNeuralFragmentor settings(BenchModels().Path("bench_net"), TILE, TILE, 3);
    settings.overlapX = OVERLAP;
    settings.overlapY = OVERLAP;
    settings.crop = CropInfo(MARGIN, MARGIN, MARGIN, MARGIN);
    fragmentor->SetSettings(settings);
    const SP<IDataVideo> photo = Varied(PIX_FMT_BGR24, WIDTH, HEIGHT);
    SP<IDataVideo> warm = Varied(PIX_FMT_BGR24, TILE, TILE);
    fragmentor->Process(warm);
    for (auto _ : state) {
        SP<IDataVideo> frame = photo;
        fragmentor->Process(frame);
    }
}
BENCHMARK(BM_Fragmentor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_OpenCvDnnTiles(benchmark::State& state)
{
    if (!Ready(state))
        return;
    cv::dnn::Net net = cv::dnn::readNetFromONNX(BenchModels().Path("bench_net"));
    // The padded frame the fragmentor cuts, and the tile origins of its grid.
    const std::uint32_t paddedWidth = GetMultiSize(WIDTH + 2 * MARGIN, TILE, 2 * MARGIN + OVERLAP);
    const std::uint32_t paddedHeight = GetMultiSize(HEIGHT + 2 * MARGIN, TILE, 2 * MARGIN + OVERLAP);
    const SP<IDataVideo> padded = Varied(PIX_FMT_BGR24, paddedWidth, paddedHeight);
    const cv::Mat picture = View(*padded);
    const int step = TILE - 2 * MARGIN - OVERLAP;
    std::vector<cv::Rect> tiles;
    for (int y = 0; y + TILE <= static_cast<int>(paddedHeight); y += step) {
        for (int x = 0; x + TILE <= static_cast<int>(paddedWidth); x += step)
            tiles.emplace_back(x, y, TILE, TILE);
    }
    RunDnn(net, picture(tiles.front()));
    for (auto _ : state) {
        for (const cv::Rect& tile : tiles)
            benchmark::DoNotOptimize(RunDnn(net, picture(tile)));
    }
    state.counters["tiles"] = static_cast<double>(tiles.size());
}
BENCHMARK(BM_OpenCvDnnTiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace Testing
}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
