// Speed of the mask, blur and sketch effects on a 6000x4000 BGRA photo, on all cores, each beside its
// baseline timed in the same loop (one baseline call, then one effect call, every iteration, both on the
// wall clock): the counters baseline_ms and ratio (effect over baseline) read the effect against the
// baseline under the same load. Baselines: a 5x5 Gaussian blur of the photo (cv::GaussianBlur, OpenCV's
// threads) for the bokeh blur, the radial blurs, the tilt-shift and the sketch; a memcpy of the frame the
// effect writes for the shape mask (one gray plane of the photo's size) and, into a frame from the frame
// pool as the effect's result is, for the vignette (the whole photo).
// The baselines alone run as BM_MaskFxGaussian5x5 and BM_MaskFxCopyMask. The counter faults is the
// number of fresh pages the effect took per call (each cleared by the system before use).
//
// Why figures taken earlier differ from these (bokeh 3.4x, radial 2.5-2.9x, tilt-shift 3.9x then; 7-10x,
// 5-6x, 7-8.5x in a later run; shape mask 4.7x and vignette 14.7x then, 1.5-2.6x later):
// - the baselines ran as benchmarks of their own (the vignette's in another executable), apart from the
//   effects, on a machine at load 20-120: baseline and effect saw different loads. Timed alternately in
//   one loop the ratios hardly move with load: 12 extra busy threads on the same 6 cores left bokeh at
//   5.8x, zoom at 4.9x and tilt-shift at 8.2x (6.5-7.2x, 4.4-4.8x and 6.8-8.2x without them);
// - frames of 4 MB and more went on huge pages after those figures, while the frame pool kept four
//   photo-sized buffers: fewer than the bokeh blur drops per call (its converted frame, the enlarged blur,
//   the gray mask, the extra alpha, the frame converted back), and the loop held its warm-up frame
//   through the run, taking one more. Calls then took fresh huge pages, each cleared and, in fragmented
//   memory, compacted first: 471 per bokeh call, 342 ms of the calling thread's processor time against
//   121 ms once the pool keeps eight; a vignette could be timed over one iteration of a second. The counter
//   faults shows fresh pages per call (0 in a steady run);
// - the blender's vector paths and the frame pool landed after the shape-mask and vignette figures;
// - the vignette's copy went between two vectors of its own, outside the frame pool: off huge pages, it
//   swung from 8.7 to 220 ms under load while the effect, writing into pooled frames, did not (on one
//   core it took 8.2-8.4 ms against 5.7-7.2 for the same copy into a pooled frame).
// Compare ratios only between runs of this benchmark; the threads:1 rows show the ratios without the
// pool's parallel speed-up.
//
// Where the time goes (one thread, machine at load 25-32, beside a 5x5 Gaussian of the photo of 50-68
// ms): the tilt-shift copied the photo (10 ms), reduced it (105 ms), smoothed (22), enlarged (85), inserted
// the mask (16) and blended (32): its two resizes alone were near 4 Gaussians. It now enlarges its smoothed
// copy a row at a time and lays the photo over each row through the mask at once, in 16-bit integers at
// full opacity: no copy of the photo, no enlarged copy or alpha stored. The runtime's resizer turns
// the reducers' fast-bilinear method into OpenCV's area resize when shrinking below half, whose
// non-integer factors take its slow general path (BGRA to 1024x683: 140-210 ms, bilinear 4-5 ms; BGR24
// to 512x341: 75-112 ms), and the enlargers' method into bicubic (BGRA up to the photo: about 100 ms,
// bilinear 20-30 ms; BGR24 43-55 ms). The radial blurs are these two resizes between the colour-space
// conversions to and from BGR24. The bokeh blur takes an opaque BGRA photo as it is (no conversions) and
// after the convolution of its 512-pixel copy makes two passes over the rows: the bicubic enlargement
// written into the result with its gray and the gray's histogram, then each row's mask and the blend at
// partial opacity in place (exact integers over the colour bytes). Where its time went on one thread
// (share of the effect's samples; the effect 102 ms beside a Gaussian of 43 ms, then 57-76 ms beside 44-55
// at load 20): the blend 41 % then 28 % (floats over all four bytes, then integers over three in 512-bit
// vectors), the gray and its histogram 23 % then 34 % (the histogram alone, one count per byte, is most of
// it now; the gray went to 512-bit multiply-adds), the enlargement 13 % then 26 % (with the copy of each
// enlarged row, 6 %, gone: rows are made in the result where the width is even), the convolution 15 %
// then 7 % (512-bit registers holding 128 sums over all the kernel's weights). The mask needs the 5th and
// 95th percentile of the gray of the whole enlarged photo before any pixel is blended, hence two passes.
// Two ways to move less memory in them were tried and dropped, each timed alternately with the kept code in
// three runs (medians of the ratio at 8, 4, 2 and 1 threads): making the enlargement again in the second
// pass, so that the result is written once and no gray frame is stored (1.54, 1.61, 1.82, 1.72 against
// 1.24, 1.34, 1.33, 1.29 at load 28-34), and keeping the enlargement but making each row's gray again in
// the second pass instead of storing it (1.46, 1.50, 1.40, 1.38 against 1.41, 1.39, 1.43, 1.30 at load
// 14-28): the bicubic rows cost more than the traffic they save, and making the gray twice saved nothing
// that shows above the noise of these loads.
// The vignette is one pass over the rows that copies the photo where the mask is clear and blends it with
// its colour elsewhere; the sketch is the gray conversion and compose's per-byte table; the shape mask the
// gray bilinear enlargement of its grid.
//
// The vignette and the sketch on all (3) cores, each step timed inside the effect at load 14-28, minimum
// and median of about 40 calls, before the vignette's copy and blend became one pass: its steps were the
// copy of the photo and the blend. The copy, the baseline's own work, took 7-13 ms on one thread and takes
// 1.8-2.5 on the pool; the blend, 5.8-6.2 ms, read the whole colour frame, whose alpha is the mask, and
// read and wrote the photo wherever the mask is not clear (59 % of the pixels). The pass now reads the
// photo and the mask alone (the colour frame is one colour) and streams its result past the caches as a
// copy of the photo does: 216 MB moved against the copy's 192. The sketch: the motion blur of its
// 512x512 texture 6.3/9.4 ms (the radial blur, whose reduced copy and conversions cost the same at any
// photo size), compose 4.6/5.4 ms (up to 21 before it kept its table and ran plain byte runs), the gray
// conversion of the photo 4.2/4.9, the pad to the photo's size 2.1/2.8 (on one thread then; now on the
// pool), charcoal 0.9/1.0 and noise 0.5/0.8.
//
// The bokeh convolution on a 512x512 frame also runs beside cv::filter2D with the same kernel; its counter
// max_diff is the largest byte difference between the two.

#include "BenchSupport.h"

#include <ImageFx/Effects/BlurBokeh.h>
#include <ImageFx/Effects/BlurRadial.h>
#include <ImageFx/Effects/ShapeMask.h>
#include <ImageFx/Effects/Sketch.h>
#include <ImageFx/Effects/TiltShift.h>
#include <ImageFx/Effects/Vignette.h>
#include <ImageFx/Kernels/BokehConvolution.h>

#include <PictureParams/SettingsEffectBlurBokeh.h>
#include <PictureParams/SettingsEffectBlurRadial.h>
#include <PictureParams/SettingsEffectShapeMask.h>
#include <PictureParams/SettingsEffectSketch.h>
#include <PictureParams/SettingsEffectTiltShift.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>
#include <PictureParams/SettingsEffectVignette.h>

#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <Testing/ForwardingEffectFactory.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IEffectRegistry.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Modules/PluginLoader.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// The runtime's factory, with this library's shape mask and radial blur (the sub-effects of the tilt-shift,
// the vignette and the sketch) served directly.
class MaskFxBenchFactory : public Testing::ForwardingEffectFactory
{
public:
    using ForwardingEffectFactory::ForwardingEffectFactory;

    SP<IOneInputEffectVideo> CreateOneInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        if (classId == SettingsEffectShapeMask::CLASS_ID)
            return CreateShapeMask(SP<const IEffectFactory>(this), m_frames);
        if (classId == SettingsEffectBlurRadial::CLASS_ID)
            return CreateBlurRadial(SP<const IEffectFactory>(this), m_frames);
        return Inner()->CreateOneInputEffect(classId, implName, extra);
    }

private:
    SP<const IFactoryDataVideo> m_frames = Core::CoreManager::Instance().GetDataVideoFFFactory();
};

// The runtime, with the stock effects (the bokeh shapes' picture loader) loaded by name.
SP<const IEffectFactory> MaskFxEffects()
{
    static std::once_flag stock;
    DovizIded::Bench::StartRuntime();
    std::call_once(stock, [] {
        EffectRegistrator* registrator =
            Core::PluginLoader::Instance().Load<EffectRegistrator>("StockFx", "Registrator", ioPath());
        if (registrator != nullptr)
            registrator(Core::CoreManager::Instance().GetEffectRegistry().get());
    });
    return SP<const IEffectFactory>(new MaskFxBenchFactory(Core::CoreManager::Instance().GetEffectFactory()));
}

SP<const IFactoryDataVideo> MaskFxFrames()
{
    return Core::CoreManager::Instance().GetDataVideoFFFactory();
}

const SP<IDataVideo>& MaskFxPhoto()
{
    static const SP<IDataVideo> photo = (DovizIded::Bench::StartRuntime(), DovizIded::Bench::MakePhoto());
    return photo;
}

cv::Mat MaskFxPhotoMat()
{
    const Plane plane = MaskFxPhoto()->GetPlane(0);
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes / 4), CV_8UC4, plane.data,
                   static_cast<std::size_t>(plane.stride));
}

// The baseline of the blurs: a 5x5 Gaussian blur of the photo on OpenCV's threads, into a kept buffer.
class GaussianBaseline
{
public:
    GaussianBaseline() : m_photo(MaskFxPhotoMat()) { Run(); }
    void Run()
    {
        cv::GaussianBlur(m_photo, m_blurred, cv::Size(5, 5), 0);
        benchmark::DoNotOptimize(m_blurred.data);
    }

private:
    cv::Mat m_photo;
    cv::Mat m_blurred;
};

// The baseline of the mask effects: one memcpy of bytesPerPixel bytes a pixel of the photo's size, between
// buffers written before. Made once per size for the whole process, as the effects keep their frames.
class CopyBaseline
{
public:
    static CopyBaseline& Of(std::size_t bytesPerPixel)
    {
        static CopyBaseline gray(1);
        static CopyBaseline bgra(4);
        return bytesPerPixel == 1 ? gray : bgra;
    }

    void Run()
    {
        std::memcpy(m_to.data(), m_from.data(), m_from.size());
        benchmark::DoNotOptimize(m_to.data());
        benchmark::ClobberMemory();
    }

private:
    explicit CopyBaseline(std::size_t bytesPerPixel)
        : m_from(std::size_t{DovizIded::Bench::WIDTH} * DovizIded::Bench::HEIGHT * bytesPerPixel, 1),
          m_to(m_from.size(), 2)
    {
    }

    std::vector<std::uint8_t> m_from;
    std::vector<std::uint8_t> m_to;
};

// The baseline of the vignette: a copy of the photo into a frame the runtime's frame factory hands out,
// as the effect writes its result into one: both take a buffer from the frame pool, its pages touched by
// the frames before. (A copy between buffers of its own, outside the pool and off its huge pages, swung
// from 8.7 to 220 ms under load while the effect did not.)
class FrameCopyBaseline
{
public:
    FrameCopyBaseline() { Run(); }

    void Run()
    {
        const IDataVideo& photo = *MaskFxPhoto();
        SP<IDataVideo> copy = MaskFxFrames()->CreateDataVideo(photo.GetPixelFormat(), photo.GetFrameInfo());
        const ConstPlane from = photo.GetPlane(0);
        const Plane to = copy->GetPlane(0);
        if (from.stride == to.stride) {
            std::memcpy(to.data, from.data, static_cast<std::size_t>(from.stride) * from.rows);
        } else {
            for (std::uint32_t y = 0; y < from.rows; ++y)
                std::memcpy(to.GetOffsetPtr(0, y), from.GetOffsetPtr(0, y), from.widthBytes);
        }
        benchmark::DoNotOptimize(to.data);
        benchmark::ClobberMemory();
    }
};

// OpenCV's thread count for one benchmark, from its first argument (0: the pool as it is), restored after.
class ThreadCount
{
public:
    explicit ThreadCount(const benchmark::State& state) : m_before(cv::getNumThreads())
    {
        if (state.range(0) > 0)
            cv::setNumThreads(static_cast<int>(state.range(0)));
    }
    ~ThreadCount() { cv::setNumThreads(m_before); }
    ThreadCount(const ThreadCount&) = delete;
    ThreadCount& operator=(const ThreadCount&) = delete;

private:
    int m_before;
};

// Pages the process has been handed since it started: fresh pages an effect touches, each cleared by the
// system, show here.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Times the effect on the photo beside the baseline, alternately in one loop.
template <class Create, class Baseline>
void RunMaskFx(benchmark::State& state, Create create, const Settings& settings, Baseline& baseline)
{
    const SP<IDataVideo>& photo = MaskFxPhoto();
    SP<IOneInputEffectVideo> effect = create(MaskFxEffects(), MaskFxFrames());
    effect->SetSettings(settings);
    // Two calls before the timed ones, their results dropped: the first makes the caches, the second
    // leaves the frame pool holding the buffers of a call, as after any earlier frame of an edit.
    for (int warm = 0; warm < 2; ++warm) {
        SP<IDataVideo> frame = photo;
        effect->Process(frame);
    }
    double effectSeconds = 0.0;
    double baselineSeconds = 0.0;
    long faults = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        baseline.Run();
        const long faultsBefore = MinorFaults();
        const auto middle = std::chrono::steady_clock::now();
        SP<IDataVideo> frame = photo;
        effect->Process(frame);
        benchmark::DoNotOptimize(frame.get());
        frame = nullptr;
        const auto end = std::chrono::steady_clock::now();
        faults += MinorFaults() - faultsBefore;
        state.SetIterationTime(Seconds(middle, end));
        effectSeconds += Seconds(middle, end);
        baselineSeconds += Seconds(start, middle);
    }
    if (state.iterations() > 0 && baselineSeconds > 0.0) {
        state.counters["baseline_ms"] = baselineSeconds * 1e3 / static_cast<double>(state.iterations());
        state.counters["ratio"] = effectSeconds / baselineSeconds;
        state.counters["faults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
    }
}

template <class Create>
void RunBesideGaussian(benchmark::State& state, Create create, const Settings& settings)
{
    const ThreadCount threads(state);
    GaussianBaseline baseline;
    RunMaskFx(state, create, settings, baseline);
}

template <class Create>
void RunBesideCopy(benchmark::State& state, Create create, const Settings& settings,
                   std::size_t bytesPerPixel)
{
    const ThreadCount threads(state);
    RunMaskFx(state, create, settings, CopyBaseline::Of(bytesPerPixel));
}

void BM_MaskFxGaussian5x5(benchmark::State& state)
{
    GaussianBaseline baseline;
    for (auto _ : state)
        baseline.Run();
}
BENCHMARK(BM_MaskFxGaussian5x5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A copy of one gray plane of the photo's size: what the shape mask writes.
void BM_MaskFxCopyMask(benchmark::State& state)
{
    CopyBaseline& baseline = CopyBaseline::Of(1);
    for (auto _ : state)
        baseline.Run();
}
BENCHMARK(BM_MaskFxCopyMask)->Unit(benchmark::kMillisecond)->UseRealTime();

// The argument is OpenCV's thread count for the run, 0 for all (the goal); one thread shows how the ratio
// moves when the pool cannot spread the work.
void MaskFxThreads(benchmark::internal::Benchmark* b)
{
    b->ArgName("threads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
}

void BM_ShapeMask(benchmark::State& state)
{
    RunBesideCopy(state, &CreateShapeMask, SettingsEffectShapeMask(), 1);
}
BENCHMARK(BM_ShapeMask)->Apply(MaskFxThreads);

// The mask, its extra alpha and the colour frame are made with the first frame and kept after it.
void BM_Vignette(benchmark::State& state)
{
    const ThreadCount threads(state);
    FrameCopyBaseline baseline;
    RunMaskFx(state, &CreateVignette, SettingsEffectVignette(), baseline);
}
BENCHMARK(BM_Vignette)->Apply(MaskFxThreads);

void BM_TiltShift(benchmark::State& state)
{
    RunBesideGaussian(state, &CreateTiltShift, SettingsEffectTiltShift());
}
BENCHMARK(BM_TiltShift)->Apply(MaskFxThreads);

void BM_Sketch(benchmark::State& state)
{
    RunBesideGaussian(state, &CreateSketch, SettingsEffectSketch());
}
BENCHMARK(BM_Sketch)->Apply(MaskFxThreads);

void BM_BlurBokeh(benchmark::State& state)
{
    SettingsEffectBlurBokeh s;
    s.Shape = SettingsEffectVideoGenerator(SettingsEffectVideoGenerator::PREFIX_BOKEH, "circle");
    s.Value1 = 0.05;
    s.Value4 = 0.5;
    RunBesideGaussian(state, &CreateBlurBokeh, s);
}
// Also at 2 and 4 threads and at 8 named, to show how its parallel part scales beside the Gaussian's.
BENCHMARK(BM_BlurBokeh)->Apply(MaskFxThreads)->Arg(2)->Arg(4)->Arg(8);

// Modes: 0 zoom, 1 spiral, 2 motion.
void BM_BlurRadial(benchmark::State& state)
{
    SettingsEffectBlurRadial s;
    if (state.range(1) == 2) {
        s.Mode = 1;
        s.Strength = 0.1;
        s.Angle = 135.0;
    } else {
        s.Strength = 0.5;
        s.Angle = state.range(1) == 1 ? 30.0 : 0.0;
    }
    RunBesideGaussian(state, &CreateBlurRadial, s);
}
BENCHMARK(BM_BlurRadial)
    ->ArgNames({"threads", "mode"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A disc of 26 pixels across, the stock circle at size 0.05 of a 512-pixel side; symmetric, so turned as
// it is.
struct DiscKernel
{
    std::vector<float> weights;
    std::uint32_t side = 26;
    float sum = 0.0f;

    DiscKernel()
    {
        const float r = static_cast<float>(side) / 2.0f;
        for (std::uint32_t j = 0; j < side; ++j) {
            for (std::uint32_t i = 0; i < side; ++i) {
                const float dx = static_cast<float>(i) + 0.5f - r;
                const float dy = static_cast<float>(j) + 0.5f - r;
                const float v = dx * dx + dy * dy <= r * r ? 5.0f : 0.0f;
                weights.push_back(v);
                sum += v;
            }
        }
    }
};

cv::Mat SquareFrame()
{
    cv::Mat frame(512, 512, CV_8UC3);
    for (int y = 0; y < frame.rows; ++y) {
        for (int x = 0; x < frame.cols; ++x)
            frame.at<cv::Vec3b>(y, x) =
                cv::Vec3b(static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(x + y * 3),
                          static_cast<std::uint8_t>(x ^ y));
    }
    return frame;
}

void DirectConvolution(const cv::Mat& in, cv::Mat& out, const DiscKernel& k)
{
    BokehConvolve(ConstPlane(in.data, static_cast<std::int32_t>(in.step),
                             static_cast<std::uint32_t>(in.cols * 3), static_cast<std::uint32_t>(in.rows)),
                  static_cast<std::uint32_t>(in.cols), static_cast<std::uint32_t>(in.rows), k.weights, k.side,
                  k.side, k.sum, 0.75f, 5.0f,
                  Plane(out.data, static_cast<std::int32_t>(out.step),
                        static_cast<std::uint32_t>(out.cols * 3), static_cast<std::uint32_t>(out.rows)));
}

// The same sum with OpenCV: brightened floats, mirrored border, cv::filter2D, scaled back to bytes.
void Filter2DConvolution(const cv::Mat& in, cv::Mat& out, const DiscKernel& k)
{
    cv::Mat values;
    in.convertTo(values, CV_32FC3, 1.0 / 255.0);
    cv::Mat bright = values * 5.0;
    cv::Mat mask = values > 0.75f;
    bright.copyTo(values, mask);
    cv::Mat padded;
    const int half = static_cast<int>(k.side / 2);
    cv::copyMakeBorder(values, padded, half, static_cast<int>(k.side) - half, half,
                       static_cast<int>(k.side) - half, cv::BORDER_REFLECT_101);
    const cv::Mat kernel(static_cast<int>(k.side), static_cast<int>(k.side), CV_32F,
                         const_cast<float*>(k.weights.data()));
    cv::Mat filtered;
    cv::filter2D(padded, filtered, CV_32F, kernel, cv::Point(0, 0), 0, cv::BORDER_CONSTANT);
    filtered(cv::Rect(0, 0, in.cols, in.rows)).convertTo(out, CV_8UC3, 255.0 / k.sum);
}

void BM_BokehConvolve512(benchmark::State& state)
{
    const DiscKernel k;
    const cv::Mat in = SquareFrame();
    cv::Mat out(in.size(), CV_8UC3);
    for (auto _ : state) {
        DirectConvolution(in, out, k);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_BokehConvolve512)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BokehFilter2D512(benchmark::State& state)
{
    const DiscKernel k;
    const cv::Mat in = SquareFrame();
    cv::Mat out;
    cv::Mat direct(in.size(), CV_8UC3);
    DirectConvolution(in, direct, k);
    for (auto _ : state) {
        Filter2DConvolution(in, out, k);
        benchmark::DoNotOptimize(out.data);
    }
    double maxDiff = 0.0;
    cv::minMaxLoc(cv::abs(out.reshape(1) - direct.reshape(1)) + cv::abs(direct.reshape(1) - out.reshape(1)),
                  nullptr, &maxDiff);
    state.counters["max_diff"] = maxDiff;
}
BENCHMARK(BM_BokehFilter2D512)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
