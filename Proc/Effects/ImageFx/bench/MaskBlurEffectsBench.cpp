// Speed of the mask, blur and sketch effects on a 6000x4000 BGRA photo, on all cores, beside the nearest
// OpenCV building block on the same photo: a 5x5 Gaussian blur for the bokeh blur, the radial blurs, the
// tilt-shift and the sketch; a copy of the frame the effect writes for the shape mask (one gray plane,
// BM_MaskFxCopyMask) and the vignette (the whole photo, BM_CopyFrame of the colour effects' benchmark).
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

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IEffectRegistry.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Modules/PluginLoader.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// The runtime's factory, with this library's shape mask and radial blur (the sub-effects of the tilt-shift,
// the vignette and the sketch) served directly.
class MaskFxBenchFactory : public IEffectFactory
{
public:
    explicit MaskFxBenchFactory(SP<const IEffectFactory> inner) : m_inner(std::move(inner)) {}
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    SP<IOneInputEffectVideo> CreateOneInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        if (classId == SettingsEffectShapeMask::CLASS_ID)
            return CreateShapeMask(SP<const IEffectFactory>(this), m_frames);
        if (classId == SettingsEffectBlurRadial::CLASS_ID)
            return CreateBlurRadial(SP<const IEffectFactory>(this), m_frames);
        return m_inner->CreateOneInputEffect(classId, implName, extra);
    }
    SP<ITwoInputEffectVideo> CreateTwoInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        return m_inner->CreateTwoInputEffect(classId, implName, extra);
    }
    SP<IVarInputEffectVideo> CreateVarInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        return m_inner->CreateVarInputEffect(classId, implName, extra);
    }
    std::vector<std::string> GetImplementationNames(const std::string& classId) const override
    {
        return m_inner->GetImplementationNames(classId);
    }

private:
    RefCountImpl m_refCount;
    SP<const IEffectFactory> m_inner;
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

template <class Create>
void RunMaskFx(benchmark::State& state, Create create, const Settings& settings)
{
    const SP<IDataVideo>& photo = MaskFxPhoto();
    SP<IOneInputEffectVideo> effect = create(MaskFxEffects(), MaskFxFrames());
    effect->SetSettings(settings);
    // Caches (masks, kernels, tables) are made with the first frame: measured is every frame after it.
    SP<IDataVideo> first = photo;
    effect->Process(first);
    for (auto _ : state) {
        SP<IDataVideo> frame = photo;
        effect->Process(frame);
        benchmark::DoNotOptimize(frame.get());
    }
}

cv::Mat MaskFxPhotoMat()
{
    const Plane plane = MaskFxPhoto()->GetPlane(0);
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes / 4), CV_8UC4, plane.data,
                   static_cast<std::size_t>(plane.stride));
}

void BM_MaskFxGaussian5x5(benchmark::State& state)
{
    const cv::Mat photo = MaskFxPhotoMat();
    cv::Mat blurred;
    for (auto _ : state) {
        cv::GaussianBlur(photo, blurred, cv::Size(5, 5), 0);
        benchmark::DoNotOptimize(blurred.data);
    }
}
BENCHMARK(BM_MaskFxGaussian5x5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A copy of one gray plane of the photo's size: what the shape mask writes.
void BM_MaskFxCopyMask(benchmark::State& state)
{
    const std::size_t bytes = std::size_t{DovizIded::Bench::WIDTH} * DovizIded::Bench::HEIGHT;
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MaskFxCopyMask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShapeMask(benchmark::State& state)
{
    RunMaskFx(state, &CreateShapeMask, SettingsEffectShapeMask());
}
BENCHMARK(BM_ShapeMask)->Unit(benchmark::kMillisecond)->UseRealTime();

// The mask, its extra alpha and the colour frame are made with the first frame and kept after it.
void BM_Vignette(benchmark::State& state)
{
    RunMaskFx(state, &CreateVignette, SettingsEffectVignette());
}
BENCHMARK(BM_Vignette)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TiltShift(benchmark::State& state)
{
    RunMaskFx(state, &CreateTiltShift, SettingsEffectTiltShift());
}
BENCHMARK(BM_TiltShift)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sketch(benchmark::State& state)
{
    RunMaskFx(state, &CreateSketch, SettingsEffectSketch());
}
BENCHMARK(BM_Sketch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlurBokeh(benchmark::State& state)
{
    SettingsEffectBlurBokeh s;
    s.Shape = SettingsEffectVideoGenerator(SettingsEffectVideoGenerator::PREFIX_BOKEH, "circle");
    s.Value1 = 0.05;
    s.Value4 = 0.5;
    RunMaskFx(state, &CreateBlurBokeh, s);
}
BENCHMARK(BM_BlurBokeh)->Unit(benchmark::kMillisecond)->UseRealTime();

// Modes: 0 zoom, 1 spiral, 2 motion.
void BM_BlurRadial(benchmark::State& state)
{
    SettingsEffectBlurRadial s;
    if (state.range(0) == 2) {
        s.Mode = 1;
        s.Strength = 0.1;
        s.Angle = 135.0;
    } else {
        s.Strength = 0.5;
        s.Angle = state.range(0) == 1 ? 30.0 : 0.0;
    }
    RunMaskFx(state, &CreateBlurRadial, s);
}
BENCHMARK(BM_BlurRadial)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
