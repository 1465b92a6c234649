// Speed of the warp and stylise effects on a 6000x4000 BGRA photo, on all cores, each timed beside the
// OpenCV building block it is read against, on the same photo, the two alternating iteration by iteration
// (manual time is the effect's wall time; counters baseline_ms, ratio = effect / baseline over the run and
// ratio_best = fastest effect / fastest baseline, the pair least disturbed by other load):
// - implode (amount 100): cv::remap of the photo through the implode's own positions, precomputed
//   (bilinear, edges repeated);
// - the deformation (one stroke whose box covers the photo): cv::remap of that box through the
//   deformation's own positions, precomputed;
// - gradient map (stops 0, 127, 255): cv::LUT of the photo with a table of four bytes a pixel;
// - coloured glass (50) and the frame source: a memcpy of the photo;
// - pixelate (15): cv::resize down by the same factor and back, with the interpolations the runtime's
//   resizers take for the effect's methods at that factor (1, bilinear, shrinking by more than half:
//   INTER_AREA, one mean per block; 4, point: INTER_NEAREST);
// - oil paint (defaults): cv::xphoto::oilPainting at the painting size (3000x2000) with the two
//   cv::resize steps.
// The warps' positions are taken from the effect itself: a factory wrapper keeps the remapping settings
// the effect gave, and the baseline's map is filled from them once, before timing.
//
// Why earlier figures disagree. This file used to time each effect and its baseline as separate
// benchmarks, one after the other, and its baselines were not the effects' own work:
// - the pixelate baseline shrank bilinearly, which samples four pixels of each block where the
//   effect's resizer averages all of them; against it the effect read 30-34 times slower in a quiet
//   outside run (BM_PixelateAgainstBilinearShrink keeps that pairing: 3.6 on average, 14 at best, under
//   load 16-18), against the same shrink it is about 1;
// - the warps' baseline remapped through a near-identity map (every pixel from 0.1 % further on), whose
//   reads run along the rows, instead of the warp's own positions;
// - with separate benchmarks on a machine loaded by 35-43 (the first closing note: gradient map 0.7 of
//   cv::LUT, pixelate 0.13 of the resizes, implode and deformation 3.8 of cv::remap, coloured glass 3.0
//   of a memcpy) an effect and its baseline met different load; neither the effects, the runtime's
//   converter and resizer nor this file changed between that note and the later outside run (gradient
//   map 5.2-5.8, pixelate 30-34, deformation 8.0-9.3), and no same-run pair reproduces the note's low
//   figures: the code of that time, timed by this file, gave gradient map 3.2 (5.4 at best), pixelate
//   0.79 (0.95), implode 1.7 (2.3), deformation 2.8 (5.5), coloured glass 2.3 (1.8).

#include "BenchSupport.h"

#include <ImageFx/Effects/ColoredGlass.h>
#include <ImageFx/Effects/CreateVideo.h>
#include <ImageFx/Effects/DirectionalAreaDeformation.h>
#include <ImageFx/Effects/Gradient.h>
#include <ImageFx/Effects/Implode.h>
#include <ImageFx/Effects/OilPaint.h>
#include <ImageFx/Effects/Pixelate.h>

#include <PictureParams/SettingsEffectColoredGlass.h>
#include <PictureParams/SettingsEffectCreateVideo.h>
#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>
#include <PictureParams/SettingsEffectGradient.h>
#include <PictureParams/SettingsEffectImplode.h>
#include <PictureParams/SettingsEffectPixelate.h>
#include <PictureParams/SettingsEffectRemapping.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <Testing/ForwardingEffectFactory.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Settings/SettingsEffectOilPaint.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/xphoto/oilpainting.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

const SP<IDataVideo>& WarpFxPhoto()
{
    static const SP<IDataVideo> photo = (DovizIded::Bench::StartRuntime(), DovizIded::Bench::MakePhoto());
    return photo;
}

cv::Mat WarpFxMat(const IDataVideo& frame)
{
    const ConstPlane plane = frame.GetPlane(0);
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes / 4), CV_8UC4,
                   const_cast<std::uint8_t*>(plane.data), static_cast<std::size_t>(plane.stride));
}

// The remapping of the runtime, keeping a copy of the last settings it was given.
class WarpFxKeptRemapping : public virtual IOneInputEffectVideo
{
public:
    WarpFxKeptRemapping(SP<IOneInputEffectVideo> inner, std::shared_ptr<SettingsEffectRemapping> kept)
        : m_inner(std::move(inner)), m_kept(std::move(kept))
    {
    }
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    Core::Property GetSettings() const override { return m_inner->GetSettings(); }
    void SetSettings(const Core::Property& settings) override { m_inner->SetSettings(settings); }
    void Reset() override { m_inner->Reset(); }
    Core::Property GetStatistic() const override { return m_inner->GetStatistic(); }
    void SetSettings(const Settings& settings) override
    {
        *m_kept = dynamic_cast<const SettingsEffectRemapping&>(settings);
        m_inner->SetSettings(settings);
    }
    const Settings& GetSettingsBase() const override { return m_inner->GetSettingsBase(); }
    void Process(SP<IDataVideo>& frame) override { m_inner->Process(frame); }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override { m_inner->UpdateFormatCodec(codec); }
    int GetCapabilities(int pixelFormat) const override { return m_inner->GetCapabilities(pixelFormat); }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_inner;
    std::shared_ptr<SettingsEffectRemapping> m_kept;
};

// The runtime's factory, with the remapping wrapped in WarpFxKeptRemapping.
class WarpFxKeepingFactory : public Testing::ForwardingEffectFactory
{
public:
    using ForwardingEffectFactory::ForwardingEffectFactory;

    SP<IOneInputEffectVideo> CreateOneInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        SP<IOneInputEffectVideo> effect = Inner()->CreateOneInputEffect(classId, implName, extra);
        if (classId != SettingsEffectRemapping::CLASS_ID)
            return effect;
        return SP<IOneInputEffectVideo>(new WarpFxKeptRemapping(effect, m_kept));
    }

    // The positions the remapping was last asked for, over a region of the size.
    cv::Mat LastMap(const cv::Size& size) const
    {
        cv::Mat map(size, CV_32FC2);
        cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y)
                for (int x = 0; x < size.width; ++x) {
                    const std::pair<float, float> at = m_kept->Map(x, y);
                    map.at<cv::Vec2f>(y, x) = cv::Vec2f(at.first, at.second);
                }
        });
        return map;
    }

private:
    std::shared_ptr<SettingsEffectRemapping> m_kept =
        std::make_shared<SettingsEffectRemapping>(SettingsEffectRemapping::MapFunction());
};

// Times effect() and baseline() alternately (which goes first alternates too); the manual time is the
// effect's.
template <class Effect, class Baseline>
void WarpFxPaired(benchmark::State& state, const Effect& effect, const Baseline& baseline)
{
    using Clock = std::chrono::steady_clock;
    double effectTotal = 0.0;
    double baselineTotal = 0.0;
    double effectBest = std::numeric_limits<double>::infinity();
    double baselineBest = std::numeric_limits<double>::infinity();
    bool baselineFirst = true;
    const DovizIded::Bench::ProcessCpu cpu;
    for (auto _ : state) {
        const auto timed = [](const auto& run) {
            const auto start = Clock::now();
            run();
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        double baselineTime = 0.0;
        double effectTime = 0.0;
        if (baselineFirst) {
            baselineTime = timed(baseline);
            effectTime = timed(effect);
        } else {
            effectTime = timed(effect);
            baselineTime = timed(baseline);
        }
        baselineFirst = !baselineFirst;
        state.SetIterationTime(effectTime);
        effectTotal += effectTime;
        baselineTotal += baselineTime;
        effectBest = std::min(effectBest, effectTime);
        baselineBest = std::min(baselineBest, baselineTime);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["baseline_ms"] = baselineTotal * 1e3 / n;
    state.counters["ratio"] = effectTotal / baselineTotal;
    state.counters["ratio_best"] = effectBest / baselineBest;
    cpu.Report(state);
}

// An effect made by create over factory with the settings, its first frame (caches) already made.
template <class Create>
SP<IOneInputEffectVideo> WarpFxEffect(Create create, const SP<const IEffectFactory>& factory,
                                      const Settings& settings, const SP<IDataVideo>& source)
{
    SP<IOneInputEffectVideo> effect = create(factory, Core::CoreManager::Instance().GetDataVideoFFFactory());
    effect->SetSettings(settings);
    SP<IDataVideo> first = source;
    effect->Process(first);
    return effect;
}

// Runs the effect on source each iteration beside the baseline. Effects that write into their frame get
// a copy of the photo of their own (the warps keep changing it).
template <class Create, class Baseline>
void RunWarpFx(benchmark::State& state, Create create, const Settings& settings, const Baseline& baseline,
               bool inPlace = false)
{
    const SP<IDataVideo> source = inPlace ? WarpFxPhoto()->Clone(IDataVideo::CopyData) : WarpFxPhoto();
    const SP<IOneInputEffectVideo> effect =
        WarpFxEffect(create, Core::CoreManager::Instance().GetEffectFactory(), settings, source);
    WarpFxPaired(
        state,
        [&] {
            SP<IDataVideo> frame = source;
            effect->Process(frame);
            benchmark::DoNotOptimize(frame.get());
        },
        baseline);
}

// A warp beside cv::remap of the photo's region through the positions the warp gave its remapping.
template <class Create>
void RunWarpFxRemap(benchmark::State& state, Create create, const Settings& settings, const cv::Rect& region)
{
    const SP<IDataVideo> source = WarpFxPhoto()->Clone(IDataVideo::CopyData);
    const SP<WarpFxKeepingFactory> factory(
        new WarpFxKeepingFactory(Core::CoreManager::Instance().GetEffectFactory()));
    const SP<IOneInputEffectVideo> effect = WarpFxEffect(create, factory, settings, source);
    const cv::Mat photo = WarpFxMat(*WarpFxPhoto())(region).clone();
    const cv::Mat map = factory->LastMap(region.size());
    cv::Mat out;
    WarpFxPaired(
        state,
        [&] {
            SP<IDataVideo> frame = source;
            effect->Process(frame);
            benchmark::DoNotOptimize(frame.get());
        },
        [&] {
            cv::remap(photo, out, map, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
            benchmark::DoNotOptimize(out.data);
        });
}

void BM_Implode(benchmark::State& state)
{
    const cv::Rect whole(0, 0, static_cast<int>(DovizIded::Bench::WIDTH),
                         static_cast<int>(DovizIded::Bench::HEIGHT));
    RunWarpFxRemap(state, &CreateImplode, SettingsEffectImplode(100, SettingsEffectImplode::MODE_PINCH),
                   whole);
}
BENCHMARK(BM_Implode)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_DirectionalAreaDeformation(benchmark::State& state)
{
    SettingsEffectDirectionalAreaDeformation s(100);
    s.Area = {{0, 2000, 6000, 2000}};
    s.Option = 4000;
    // The box is the whole photo, and so is the region around it that the remapping works on.
    const cv::Rect whole(0, 0, static_cast<int>(DovizIded::Bench::WIDTH),
                         static_cast<int>(DovizIded::Bench::HEIGHT));
    RunWarpFxRemap(state, &CreateDirectionalAreaDeformation, s, whole);
}
BENCHMARK(BM_DirectionalAreaDeformation)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Gradient(benchmark::State& state)
{
    SettingsEffectGradient s;
    s.GRADIENTS = {{0, Color(0, 0, 0)}, {127, Color(200, 120, 40)}, {255, Color(255, 255, 255)}};
    const cv::Mat photo = WarpFxMat(*WarpFxPhoto());
    cv::Mat table(1, 256, CV_8UC4);
    for (int i = 0; i < 256; ++i)
        table.at<cv::Vec4b>(0, i) = cv::Vec4b(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 2),
                                              static_cast<std::uint8_t>(255 - i), 255);
    cv::Mat out;
    RunWarpFx(state, &CreateGradient, s, [&] {
        cv::LUT(photo, table, out);
        benchmark::DoNotOptimize(out.data);
    });
}
BENCHMARK(BM_Gradient)->Unit(benchmark::kMillisecond)->UseManualTime();

// A memcpy of the photo into a buffer of its own.
class WarpFxPhotoCopy
{
public:
    WarpFxPhotoCopy() : m_to(m_bytes, 2) {}
    void operator()()
    {
        std::memcpy(m_to.data(), WarpFxPhoto()->GetPlane(0).data, m_bytes);
        benchmark::DoNotOptimize(m_to.data());
        benchmark::ClobberMemory();
    }

private:
    std::size_t m_bytes = std::size_t{DovizIded::Bench::WIDTH} * DovizIded::Bench::HEIGHT * 4;
    std::vector<std::uint8_t> m_to;
};

void BM_ColoredGlass(benchmark::State& state)
{
    SettingsEffectColoredGlass s;
    s.Strength = 50;
    s.Color = Color(40, 90, 200);
    WarpFxPhotoCopy copy;
    RunWarpFx(state, &CreateColoredGlass, s, [&] { copy(); });
}
BENCHMARK(BM_ColoredGlass)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CreateVideo(benchmark::State& state)
{
    SettingsEffectCreateVideo s;
    s.Width = 6000;
    s.Height = 4000;
    s.Color = Color(40, 90, 200, 128);
    WarpFxPhotoCopy copy;
    RunWarpFx(state, &CreateCreateVideo, s, [&] { copy(); });
}
BENCHMARK(BM_CreateVideo)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Pixelate(benchmark::State& state)
{
    SettingsEffectPixelate s;
    s.Strength = 15;
    const cv::Mat photo = WarpFxMat(*WarpFxPhoto());
    // The pixelate factor at strength 15 on a 4000-pixel shorter side.
    const double a = 32.0 / 4000.0;
    const double t = (100.0 / 16.0 - 0.9900990099009901) / 99.00990099009901;
    const double scale = a * (2 * t * t * t - 3 * t * t + 1) + (3 * t * t - 2 * t * t * t);
    cv::Mat small;
    cv::Mat out;
    RunWarpFx(state, &CreatePixelate, s, [&] {
        cv::resize(photo, small, cv::Size(), scale, scale, cv::INTER_AREA);
        cv::resize(small, out, photo.size(), 0, 0, cv::INTER_NEAREST);
        benchmark::DoNotOptimize(out.data);
    });
}
BENCHMARK(BM_Pixelate)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same effect read against the baseline this benchmark had before: a bilinear shrink, which samples
// four pixels of each block instead of averaging all of them, then the point enlargement. Kept to show
// where the ratios of 30 and more came from; the goal is read against BM_Pixelate's baseline.
void BM_PixelateAgainstBilinearShrink(benchmark::State& state)
{
    SettingsEffectPixelate s;
    s.Strength = 15;
    const cv::Mat photo = WarpFxMat(*WarpFxPhoto());
    cv::Mat small;
    cv::Mat out;
    RunWarpFx(state, &CreatePixelate, s, [&] {
        cv::resize(photo, small, cv::Size(287, 191), 0, 0, cv::INTER_LINEAR);
        cv::resize(small, out, photo.size(), 0, 0, cv::INTER_NEAREST);
        benchmark::DoNotOptimize(out.data);
    });
}
BENCHMARK(BM_PixelateAgainstBilinearShrink)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_OilPaint(benchmark::State& state)
{
    const cv::Mat photo = WarpFxMat(*WarpFxPhoto());
    cv::Mat small;
    cv::Mat bgr;
    cv::Mat painted;
    cv::Mat out;
    RunWarpFx(state, &CreateOilPaint, SettingsEffectOilPaint(), [&] {
        cv::resize(photo, small, cv::Size(3000, 2000), 0, 0, cv::INTER_LINEAR);
        cv::cvtColor(small, bgr, cv::COLOR_BGRA2BGR);
        cv::xphoto::oilPainting(bgr, painted, 6, 1);
        cv::resize(painted, out, photo.size(), 0, 0, cv::INTER_CUBIC);
        benchmark::DoNotOptimize(out.data);
    });
}
BENCHMARK(BM_OilPaint)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
