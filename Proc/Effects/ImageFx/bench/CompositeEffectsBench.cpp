// Speed of the composite effects on a 6000x4000 BGRA photo: the details enhancement and the automatic
// enhancement against the same steps with OpenCV called directly, and the two-colour toning and the
// colour replacement beside copying the frame once (BM_Memcpy of the kernels' benchmark). The details
// enhancement also runs on a 2048-pixel proxy, the size the editing core previews slider drags at.

#include "BenchSupport.h"

#include <ImageFx/Effects/AutoEnhance.h>
#include <ImageFx/Effects/BiColorToning.h>
#include <ImageFx/Effects/ColorBalanceAuto.h>
#include <ImageFx/Effects/DetailsEnhance.h>
#include <ImageFx/Effects/ReplaceChroma.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectBiColorToning.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectDetailsEnhance.h>
#include <PictureParams/SettingsEffectReplaceChroma.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <Testing/ForwardingEffectFactory.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>
#include <cstdint>

namespace Zelbor {
namespace Proc {
namespace {

// The runtime's factory, with this library's automatic colour balance served directly (the benchmark
// leaves the runtime's registry alone).
class CompositeBenchFactory : public Testing::ForwardingEffectFactory
{
public:
    using ForwardingEffectFactory::ForwardingEffectFactory;

    // A request for the automatic colour balance is answered here and any other class id goes to
    // the inner factory. The new effect gets this wrapper, not the inner factory, so what it
    // requests in turn also passes through this check.
    SP<IOneInputEffectVideo> CreateOneInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        if (classId == SettingsEffectColorBalanceAuto::CLASS_ID)
            return CreateColorBalanceAuto(SP<const IEffectFactory>(this), m_frames);
        return Inner()->CreateOneInputEffect(classId, implName, extra);
    }

private:
    // Read from the core manager while the wrapper is being constructed, so the runtime has to be
    // running before one is made.
    SP<const IFactoryDataVideo> m_frames = Core::CoreManager::Instance().GetDataVideoFFFactory();
};

SP<const IEffectFactory> BenchEffects()
{
    // Has to come first: both the wrapper's frame factory member and the inner factory are taken
    // from the core manager on the next lines.
    DovizIded::Bench::StartRuntime();
    return SP<const IEffectFactory>(
        new CompositeBenchFactory(Core::CoreManager::Instance().GetEffectFactory()));
}

SP<const IFactoryDataVideo> BenchFrames()
{
    // Unlike BenchEffects, this does not start the runtime. In a call such as
    // CreateX(BenchEffects(), BenchFrames()) C++ leaves the order of the arguments open, so
    // callers start the runtime beforehand, mostly by calling Photo().
    return Core::CoreManager::Instance().GetDataVideoFFFactory();
}

const SP<IDataVideo>& Photo()
{
    // Made once, on first use, and shared by the benchmarks here. The comma operator guarantees
    // that the runtime is started before the photo is made.
    static const SP<IDataVideo> photo = (DovizIded::Bench::StartRuntime(), DovizIded::Bench::MakePhoto());
    return photo;
}

void RunEffect(benchmark::State& state, const SP<IOneInputEffectVideo>& effect, const SP<IDataVideo>& photo)
{
    const DovizIded::Bench::ProcessCpu cpu;
    for (auto _ : state) {
        // Copies the handle, not the pixels. Each pass starts from the same photo even if Process
        // points frame at another picture.
        SP<IDataVideo> frame = photo;
        effect->Process(frame);
        benchmark::DoNotOptimize(frame.get());
    }
    cpu.Report(state);
}

// Wraps the plane's memory without copying: the photo must outlive the Mat, and writing to the Mat
// writes to the photo. The width is widthBytes / 4 because a BGRA pixel takes four bytes, and the
// stride carries any padding between rows.
cv::Mat PhotoMat(const SP<IDataVideo>& photo)
{
    const Plane plane = photo->GetPlane(0);
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes / 4), CV_8UC4, plane.data,
                   static_cast<std::size_t>(plane.stride));
}

// A gamma curve as the runtime's colour balance makes one, as a table for cv::LUT.
cv::Mat GammaLut(int gamma)
{
    cv::Mat lut(1, 256, CV_8U);
    // Positive gamma gives a power below 1 and brightens, negative darkens, 0 changes nothing. For
    // gamma 25 the power is 2^-0.5 = 0.707 and 64 becomes 96; for -25 it is 1.414 and 64 becomes
    // 36. 0 and 255 stay fixed in either case.
    const double power = std::pow(2.0, -gamma / 50.0);
    for (int i = 0; i < 256; ++i)
        lut.at<std::uint8_t>(i) = cv::saturate_cast<std::uint8_t>(255.0 * std::pow(i / 255.0, power));
    return lut;
}

// Lays top over bottom by the grey weights (0 to 255).
void MaskBlend(const cv::Mat& top, const cv::Mat& bottom, const cv::Mat& weights, cv::Mat& out)
{
    cv::Mat w;
    weights.convertTo(w, CV_32F, 1.0 / 255);
    // The two weights add up to 1 at each pixel: a grey of 51 gives 0.2 of top and 0.8 of bottom.
    cv::Mat inverse = 1.0 - w;
    cv::blendLinear(top, bottom, w, inverse, out);
}

void BM_DetailsEnhance(benchmark::State& state)
{
    // Fetched before the effect is created, because this call also starts the runtime that
    // BenchFrames() needs.
    const SP<IDataVideo>& photo = Photo();
    const SP<IOneInputEffectVideo> effect = CreateDetailsEnhance(BenchEffects(), BenchFrames());
    SettingsEffectDetailsEnhance settings;
    settings.Strength = 50;
    effect->SetSettings(settings);
    RunEffect(state, effect, photo);
}
// Wall-clock time is what counts here, since the main thread's CPU time would miss work done on
// other threads.
BENCHMARK(BM_DetailsEnhance)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DetailsEnhanceOpenCV(benchmark::State& state)
{
    const cv::Mat source = PhotoMat(Photo());
    const std::array<std::uint8_t, 256> midTones = DetailsMidToneTable();
    // The Mat constructor wants a non-const pointer, but the table is only read. midLut borrows
    // the array's memory, so midTones has to stay alive as long as it does.
    const cv::Mat midLut(1, 256, CV_8U, const_cast<std::uint8_t*>(midTones.data()));
    const cv::Mat gamma = GammaLut(-7);
    const cv::Ptr<cv::CLAHE> clahe = cv::createCLAHE(1.25, cv::Size(8, 8));
    for (auto _ : state) {
        cv::Mat bgr, work, luma, equalised, mask, back, out;
        cv::cvtColor(source, bgr, cv::COLOR_BGRA2BGR);
        cv::cvtColor(bgr, work, cv::COLOR_BGR2YCrCb);
        cv::extractChannel(work, luma, 0);
        // The result goes to a separate Mat because the mask below is made from the luma as it was
        // before equalising.
        clahe->apply(luma, equalised);
        cv::insertChannel(equalised, work, 0);
        cv::cvtColor(work, bgr, cv::COLOR_YCrCb2BGR);
        cv::LUT(bgr, gamma, bgr);
        cv::LUT(luma, midLut, mask);
        // The blend needs both pictures in the same format, so the alpha channel is put back,
        // filled with 255.
        cv::cvtColor(bgr, back, cv::COLOR_BGR2BGRA);
        MaskBlend(back, source, mask, out);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_DetailsEnhanceOpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();

// The details enhancement on a proxy of at most 2048 pixels a side, as a slider drag previews it.
void BM_DetailsEnhanceProxy(benchmark::State& state)
{
    Conf::FrameInfo info;
    info.width = 2048;
    info.height = 1365;
    const SP<IDataVideo> proxy =
        (DovizIded::Bench::StartRuntime(), BenchFrames()->CreateDataVideo(PIX_FMT_BGRA, &info));
    // The resize lands in the proxy's own memory only because the wrapped Mat already has the
    // requested size and type. With any other size OpenCV would allocate a new buffer and leave
    // the proxy unfilled.
    cv::resize(PhotoMat(Photo()), PhotoMat(proxy), cv::Size(2048, 1365), 0, 0, cv::INTER_AREA);
    const SP<IOneInputEffectVideo> effect = CreateDetailsEnhance(BenchEffects(), BenchFrames());
    int strength = 10;
    for (auto _ : state) {
        SettingsEffectDetailsEnhance settings;
        settings.Strength = strength;
        // Gives 10, 17, 24 and so on to 94, then 11, 18. The value stays within 7 to 96 and never
        // repeats from one pass to the next, so each pass applies a changed setting, inside the
        // timed loop.
        strength = strength % 90 + 7;
        effect->SetSettings(settings);
        SP<IDataVideo> frame = proxy;
        effect->Process(frame);
        benchmark::DoNotOptimize(frame.get());
    }
}
BENCHMARK(BM_DetailsEnhanceProxy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AutoEnhance(benchmark::State& state)
{
    const SP<IDataVideo>& photo = Photo();
    const SP<IOneInputEffectVideo> effect = CreateAutoEnhance(BenchEffects(), BenchFrames());
    SettingsEffectAutoEnhance settings;
    settings.Strength = 100.0;
    effect->SetSettings(settings);
    RunEffect(state, effect, photo);
}
BENCHMARK(BM_AutoEnhance)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same steps with OpenCV: the luma equalised, four gamma passes, the mask blurred twice, three blends
// and the two automatic colour balances as tables.
void BM_AutoEnhanceOpenCV(benchmark::State& state)
{
    const cv::Mat source = PhotoMat(Photo());
    const cv::Ptr<cv::CLAHE> clahe = cv::createCLAHE(2.0, cv::Size(8, 8));
    const cv::Mat down30 = GammaLut(-30), down25 = GammaLut(-25), up25 = GammaLut(25), up5 = GammaLut(5);
    // A fixed curve stands in for both automatic balances, so this baseline spends no time on
    // measuring the picture.
    const cv::Mat stretch = GammaLut(3);
    for (auto _ : state) {
        cv::Mat bgr, work, luma, equalised, mask, darker, lighter, mixed, balanced, yuv, out;
        cv::cvtColor(source, bgr, cv::COLOR_BGRA2BGR);
        cv::cvtColor(bgr, work, cv::COLOR_BGR2YCrCb);
        cv::extractChannel(work, luma, 0);
        clahe->apply(luma, equalised);
        cv::insertChannel(equalised, work, 0);
        cv::LUT(luma, down30, mask);
        // With the -30 curve before it, this splits the luma between 74 and 75: 74 maps to 39 and
        // becomes 0, 75 maps to 40 and becomes 255.
        cv::threshold(mask, mask, 39, 255, cv::THRESH_BINARY);
        // Two passes of sigma 100 act like one of about 141, turning the mask's hard edges into
        // wide ramps.
        for (int step = 0; step < 2; ++step)
            cv::GaussianBlur(mask, mask, cv::Size(), 100.0, 100.0, cv::BORDER_REPLICATE);
        // The one-channel table is applied to alpha too, where an opaque 255 stays 255.
        cv::LUT(source, down25, darker);
        cv::LUT(source, up25, lighter);
        cv::addWeighted(lighter, 0.5, darker, 0.5, 0.0, mixed);
        cv::cvtColor(mixed, bgr, cv::COLOR_BGRA2BGR);
        cv::cvtColor(bgr, yuv, cv::COLOR_BGR2YCrCb);
        // work still holds the equalised luma here. After the second such mix below, the equalised
        // picture and the gamma mix count for a quarter each and the balanced picture for half.
        cv::addWeighted(work, 0.5, yuv, 0.5, 0.0, work);
        cv::LUT(source, up5, balanced);
        cv::LUT(balanced, stretch, balanced);
        // Bright areas take the darker version and shadows keep the balanced one. balanced can be
        // both input and output because each result pixel depends only on the same position.
        MaskBlend(darker, balanced, mask, balanced);
        cv::cvtColor(balanced, bgr, cv::COLOR_BGRA2BGR);
        cv::cvtColor(bgr, yuv, cv::COLOR_BGR2YCrCb);
        cv::addWeighted(work, 0.5, yuv, 0.5, 0.0, work);
        cv::cvtColor(work, bgr, cv::COLOR_YCrCb2BGR);
        cv::LUT(bgr, stretch, bgr);
        cv::cvtColor(bgr, out, cv::COLOR_BGR2BGRA);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_AutoEnhanceOpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BiColorToning(benchmark::State& state)
{
    const SP<IDataVideo>& photo = Photo();
    const SP<IOneInputEffectVideo> effect = CreateBiColorToning(BenchEffects(), BenchFrames());
    SettingsEffectBiColorToning settings;
    settings.ColorFirst = Color(40, 20, 90);
    settings.ColorSecond = Color(250, 220, 140);
    effect->SetSettings(settings);
    RunEffect(state, effect, photo);
}
BENCHMARK(BM_BiColorToning)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplaceChroma(benchmark::State& state)
{
    const SP<IDataVideo>& photo = Photo();
    const SP<IOneInputEffectVideo> effect = CreateReplaceChroma(BenchEffects(), BenchFrames());
    SettingsEffectReplaceChroma settings(Color(200, 30, 60), Color(120, 90, 40));
    settings.OuterRadius = 0.5;
    settings.MatchBrightness = true;
    // The sample point is the centre of the 6000x4000 photo.
    settings.SampleX = 3000;
    settings.SampleY = 2000;
    effect->SetSettings(settings);
    RunEffect(state, effect, photo);
}
BENCHMARK(BM_ReplaceChroma)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
