// The colour-space converter, the resizer and the per-pixel colour effects on 24-megapixel frames, next
// to the same work done by OpenCV called directly and to a memcpy of the input bytes (the floor any pass
// over the pixels pays).

#include <RuntimeFx/Registrator.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IEffectRegistry.h>
#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <PictureParams/SettingsEffectSepia.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/Util/UsableCores.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Zelbor;
using namespace Zelbor::Proc;

namespace {

constexpr int WIDTH = 6000;
constexpr int HEIGHT = 4000;
constexpr int SMALL_WIDTH = 1920;
constexpr int SMALL_HEIGHT = 1280;

// Takes the one-input creators the plug-in registers, the first of each class.
class CollectingRegistry : public IEffectRegistry
{
public:
    void RegisterMuxerCreator(const SP<IMuxerCreator>&) override {}
    void RegisterOneInputEffect(const std::string& classId, const std::string&, OneInputCreator creator,
                                int) override
    {
        m_creators.emplace(classId, std::move(creator));
    }
    void RegisterTwoInputEffect(const std::string& classId, const std::string&, TwoInputCreator creator,
                                int) override
    {
        m_twoCreators.emplace(classId, std::move(creator));
    }
    void RegisterVarInputEffect(const std::string&, const std::string&, VarInputCreator, int) override {}

    SP<IOneInputEffectVideo> Create(const Settings& settings, const SP<const IFactoryDataVideo>& frames) const
    {
        SP<IOneInputEffectVideo> effect =
            m_creators.at(settings.GetClassId())(SP<const IEffectFactory>(), frames);
        effect->SetSettings(settings);
        return effect;
    }

    SP<ITwoInputEffectVideo> CreateTwo(const Settings& settings,
                                       const SP<const IFactoryDataVideo>& frames) const
    {
        SP<ITwoInputEffectVideo> effect =
            m_twoCreators.at(settings.GetClassId())(SP<const IEffectFactory>(), frames);
        effect->SetSettings(settings);
        return effect;
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    std::map<std::string, OneInputCreator> m_creators;
    std::map<std::string, TwoInputCreator> m_twoCreators;
    RefCountImpl m_refCount;
};

struct Plugin
{
    SP<CollectingRegistry> registry{new CollectingRegistry()};
    SP<const IFactoryDataVideo> frames{new FactoryDataVideo()};

    // This plug-in's effects, and the colour effects of the operations plug-in, which the runtime loads
    // after it by name from the library folder.
    Plugin()
    {
        Registrator(registry.get());
        using Entry = void(IEffectRegistry*);
        Entry* operations = Core::PluginLoader::Instance().Load<Entry>(
            "RuntimeFxOps", "Registrator", Core::GetLibraryPath(Core::SysPathLibraries));
        if (operations)
            operations(registry.get());
    }
};

const Plugin& GetPlugin()
{
    static const Plugin plugin;
    return plugin;
}

// BENCH_THREADS=n runs OpenCV's parallel loops, which the effects use too, on n threads: figures that
// depend less on how busy the machine is.
const bool s_threadsSet = [] {
    const char* threads = std::getenv("BENCH_THREADS");
    if (threads != nullptr)
        cv::setNumThreads(std::atoi(threads));
    return threads != nullptr;
}();

// A photo-like frame: smooth gradients, alpha opaque or varying.
SP<IDataVideo> MakeFrame(int format, bool translucent)
{
    Conf::FrameInfo info;
    info.width = WIDTH;
    info.height = HEIGHT;
    SP<IDataVideo> frame = GetPlugin().frames->CreateDataVideo(format, &info);
    const Plane plane = frame->GetPlane(0);
    const int bytes = PixFmtDescription::Find(format)->bytesPerPixel[0];
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        std::uint8_t* row = plane.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(WIDTH); ++x) {
            std::uint8_t* pixel = row + x * bytes;
            pixel[0] = static_cast<std::uint8_t>(x / 24);
            pixel[1] = static_cast<std::uint8_t>(y / 16);
            pixel[2] = static_cast<std::uint8_t>((x + y) / 40);
            if (bytes == 4)
                pixel[3] = translucent ? static_cast<std::uint8_t>((x * 7 + y * 3) % 256) : 255;
        }
    }
    return frame;
}

cv::Mat AsMat(const SP<IDataVideo>& frame)
{
    const Plane plane = frame->GetPlane(0);
    const int bytes = PixFmtDescription::Find(frame->GetPixelFormat())->bytesPerPixel[0];
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes) / bytes, CV_8UC(bytes),
                   plane.data, static_cast<std::size_t>(plane.stride));
}

void SetPixelsProcessed(benchmark::State& state)
{
    state.counters["Mpix/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * WIDTH * HEIGHT / 1e6, benchmark::Counter::kIsRate);
}

void RunEffect(benchmark::State& state, const Settings& settings, const SP<IDataVideo>& input)
{
    const SP<IOneInputEffectVideo> effect = GetPlugin().registry->Create(settings, GetPlugin().frames);
    for (auto _ : state) {
        SP<IDataVideo> frame = input;
        effect->Process(frame);
        benchmark::DoNotOptimize(frame->GetPlane(0).data);
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state);
}

void RunMemcpy(benchmark::State& state, std::size_t bytes)
{
    std::vector<std::uint8_t> source(bytes, 1);
    std::vector<std::uint8_t> target(bytes, 0);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state);
}

// ---------------------------------------------------------------------------------------------------
// BGRA to BGR24

void BM_ConverterBgraToBgr24(benchmark::State& state)
{
    const bool translucent = state.range(0) != 0;
    RunEffect(state, SettingsColorspaceConverter({PIX_FMT_BGR24}, true),
              MakeFrame(PIX_FMT_BGRA, translucent));
}
BENCHMARK(BM_ConverterBgraToBgr24)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("translucent")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// OpenCV's conversion (which drops the alpha without laying it over a colour) into a new frame of the
// same frame factory, as the converter's result is a new frame: both pay the same allocation.
void BM_OpenCvCvtColorBgraToBgr(benchmark::State& state)
{
    const SP<IDataVideo> input = MakeFrame(PIX_FMT_BGRA, false);
    const cv::Mat source = AsMat(input);
    for (auto _ : state) {
        const SP<IDataVideo> frame =
            GetPlugin().frames->CreateDataVideo(PIX_FMT_BGR24, input->GetFrameInfo());
        cv::Mat target = AsMat(frame);
        cv::cvtColor(source, target, cv::COLOR_BGRA2BGR);
        benchmark::DoNotOptimize(target.data);
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state);
}
BENCHMARK(BM_OpenCvCvtColorBgraToBgr)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same into one frame made before the loop: the conversion alone.
void BM_OpenCvCvtColorBgraToBgrReused(benchmark::State& state)
{
    const SP<IDataVideo> input = MakeFrame(PIX_FMT_BGRA, false);
    const cv::Mat source = AsMat(input);
    const SP<IDataVideo> frame = GetPlugin().frames->CreateDataVideo(PIX_FMT_BGR24, input->GetFrameInfo());
    cv::Mat target = AsMat(frame);
    for (auto _ : state) {
        cv::cvtColor(source, target, cv::COLOR_BGRA2BGR);
        benchmark::DoNotOptimize(target.data);
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state);
}
BENCHMARK(BM_OpenCvCvtColorBgraToBgrReused)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyBgraBytes(benchmark::State& state)
{
    RunMemcpy(state, std::size_t{WIDTH} * HEIGHT * 4);
}
BENCHMARK(BM_MemcpyBgraBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------------------------------------------
// Blending a BGRA frame over another by its alpha, in place, on all threads (the vignette's and the
// tilt-shift's last step), next to the memcpy of the BGRA bytes above.

void BM_ImageBlenderBgra(benchmark::State& state)
{
    const SP<ITwoInputEffectVideo> blender = GetPlugin().registry->CreateTwo(
        SettingsEffectImageBlender(0, 0, static_cast<int>(state.range(0)),
                                   SettingsEffectImageBlender::BLEND_ALPHA_KEEP),
        GetPlugin().frames);
    SP<IDataVideo> frame = MakeFrame(PIX_FMT_BGRA, false);
    const SP<const IDataVideo> second = MakeFrame(PIX_FMT_BGRA, true);
    for (auto _ : state) {
        blender->Process(frame, second);
        benchmark::DoNotOptimize(frame->GetPlane(0).data);
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state);
}
BENCHMARK(BM_ImageBlenderBgra)
    ->Arg(255)
    ->Arg(128)
    ->ArgName("opacity")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---------------------------------------------------------------------------------------------------
// 6000 x 4000 to 1920 x 1280

SettingsResizer ResizeSettings(int method)
{
    SettingsResizer settings;
    settings.Mode = SettingsResizer::MODE_SIZE;
    settings.Fit = SettingsResizer::FIT_EXACT;
    settings.Width = SMALL_WIDTH;
    settings.Height = SMALL_HEIGHT;
    settings.ExactWidth = true;
    settings.ExactHeight = true;
    settings.Method = method;
    return settings;
}

int Format(const benchmark::State& state)
{
    return state.range(0) == 4 ? PIX_FMT_BGRA : PIX_FMT_BGR24;
}

// The bicubic method: shrinking more than twice averages pixel areas.
void BM_ResizerDown(benchmark::State& state)
{
    RunEffect(state, ResizeSettings(SettingsResizer::METHOD_BICUBIC), MakeFrame(Format(state), false));
}
BENCHMARK(BM_ResizerDown)->Arg(3)->Arg(4)->ArgName("bytes")->Unit(benchmark::kMillisecond)->UseRealTime();

// OpenCV's resize into a new frame of the same frame factory.
void BM_OpenCvResizeArea(benchmark::State& state)
{
    const SP<IDataVideo> input = MakeFrame(Format(state), false);
    const cv::Mat source = AsMat(input);
    Conf::FrameInfo info;
    info.width = SMALL_WIDTH;
    info.height = SMALL_HEIGHT;
    for (auto _ : state) {
        const SP<IDataVideo> frame = GetPlugin().frames->CreateDataVideo(Format(state), &info);
        cv::Mat target = AsMat(frame);
        cv::resize(source, target, target.size(), 0.0, 0.0, cv::INTER_AREA);
        benchmark::DoNotOptimize(target.data);
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state);
}
BENCHMARK(BM_OpenCvResizeArea)
    ->Arg(3)
    ->Arg(4)
    ->ArgName("bytes")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_OpenCvResizeAreaReused(benchmark::State& state)
{
    const SP<IDataVideo> input = MakeFrame(Format(state), false);
    const cv::Mat source = AsMat(input);
    Conf::FrameInfo info;
    info.width = SMALL_WIDTH;
    info.height = SMALL_HEIGHT;
    const SP<IDataVideo> frame = GetPlugin().frames->CreateDataVideo(Format(state), &info);
    cv::Mat target = AsMat(frame);
    for (auto _ : state) {
        cv::resize(source, target, target.size(), 0.0, 0.0, cv::INTER_AREA);
        benchmark::DoNotOptimize(target.data);
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state);
}
BENCHMARK(BM_OpenCvResizeAreaReused)
    ->Arg(3)
    ->Arg(4)
    ->ArgName("bytes")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MemcpyResizeInputBytes(benchmark::State& state)
{
    RunMemcpy(state, std::size_t{WIDTH} * HEIGHT * static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_MemcpyResizeInputBytes)
    ->Arg(3)
    ->Arg(4)
    ->ArgName("bytes")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Per-pixel colour effects on a BGRA frame, in place, on one thread and on all (argument 0), next to a
// memcpy of the frame's bytes on one thread.

// OpenCV's pool at the benchmark's thread count for as long as it runs.
class PoolThreads
{
public:
    explicit PoolThreads(std::int64_t threads) : m_previous(cv::getNumThreads())
    {
        cv::setNumThreads(threads > 0 ? static_cast<int>(threads) : Core::UsableCores());
    }
    ~PoolThreads() { cv::setNumThreads(m_previous); }

private:
    int m_previous;
};

void BM_Vibrance(benchmark::State& state)
{
    const PoolThreads threads(state.range(0));
    SettingsEffectVibrance settings;
    settings.Strength = 40;
    RunEffect(state, settings, MakeFrame(PIX_FMT_BGRA, false));
}
BENCHMARK(BM_Vibrance)->Arg(1)->Arg(0)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sepia(benchmark::State& state)
{
    const PoolThreads threads(state.range(0));
    SettingsEffectSepia settings;
    settings.Threshold = 80;
    RunEffect(state, settings, MakeFrame(PIX_FMT_BGRA, false));
}
BENCHMARK(BM_Sepia)->Arg(1)->Arg(0)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------------------------------------------
// 1024 x 683 up to 6000 x 4000, bicubic: how the blur effects bring their reduced, blurred copy back.
// Each iteration also times OpenCV's cubic and bilinear resizes of the same planes into kept buffers;
// the counters give the resizer's time over each (cubic_ratio, linear_ratio) under the same load.

void BM_ResizerUpBicubic(benchmark::State& state)
{
    const int format = Format(state);
    Conf::FrameInfo info;
    info.width = 1024;
    info.height = 683;
    const SP<IDataVideo> input = GetPlugin().frames->CreateDataVideo(format, &info);
    cv::Mat source = AsMat(input);
    cv::randu(source, cv::Scalar::all(0), cv::Scalar::all(256));
    cv::GaussianBlur(source, source, cv::Size(9, 9), 0);
    SettingsResizer settings = ResizeSettings(SettingsResizer::METHOD_BICUBLIN);
    settings.Width = WIDTH;
    settings.Height = HEIGHT;
    const SP<IOneInputEffectVideo> effect = GetPlugin().registry->Create(settings, GetPlugin().frames);
    cv::Mat cubic(HEIGHT, WIDTH, source.type());
    cv::Mat linear(HEIGHT, WIDTH, source.type());
    double ours = 0.0;
    double cubicSeconds = 0.0;
    double linearSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        SP<IDataVideo> frame = input;
        effect->Process(frame);
        benchmark::DoNotOptimize(frame->GetPlane(0).data);
        frame = nullptr;
        const auto afterOurs = Clock::now();
        cv::resize(source, cubic, cubic.size(), 0.0, 0.0, cv::INTER_CUBIC);
        const auto afterCubic = Clock::now();
        cv::resize(source, linear, linear.size(), 0.0, 0.0, cv::INTER_LINEAR);
        const auto end = Clock::now();
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(afterOurs - start).count();
        state.SetIterationTime(seconds);
        ours += seconds;
        cubicSeconds += std::chrono::duration<double>(afterCubic - afterOurs).count();
        linearSeconds += std::chrono::duration<double>(end - afterCubic).count();
    }
    if (cubicSeconds > 0.0 && linearSeconds > 0.0) {
        state.counters["cubic_ratio"] = ours / cubicSeconds;
        state.counters["linear_ratio"] = ours / linearSeconds;
    }
}
BENCHMARK(BM_ResizerUpBicubic)
    ->Arg(3)
    ->Arg(4)
    ->ArgName("bytes")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
