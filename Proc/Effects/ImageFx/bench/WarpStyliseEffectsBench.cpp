// Speed of the warp and stylise effects on a 6000x4000 BGRA photo, on all cores, each beside the nearest
// OpenCV building block on the same photo in the same run:
// - implode (amount 100) and the deformation (one stroke whose box covers the photo): cv::remap of the
//   photo with a precomputed map (bilinear, edges repeated), BM_WarpFxRemap;
// - gradient map (stops 0, 127, 255): cv::LUT of the photo, BM_WarpFxLut;
// - coloured glass (50) and the frame source: a memcpy of the photo, BM_CopyFrame;
// - pixelate (15): cv::resize down by the same factor and back, BM_WarpFxResizeDownUp;
// - oil paint (defaults): cv::xphoto::oilPainting at the painting size (3000x2000) with the two
//   cv::resize steps, BM_WarpFxOilPaintingBlock.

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

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Settings/SettingsEffectOilPaint.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/xphoto/oilpainting.hpp>

#include <cmath>

namespace Zelbor {
namespace Proc {
namespace {

using DovizIded::Bench::BM_CopyFrame;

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

// Runs the effect on the photo; effects that work in place get a copy of their own that they keep
// changing (the warps), the others get the photo itself. The first frame (caches) is not measured.
template <class Create>
void RunWarpFx(benchmark::State& state, Create create, const Settings& settings, bool inPlace = false)
{
    SP<IOneInputEffectVideo> effect = create(Core::CoreManager::Instance().GetEffectFactory(),
                                             Core::CoreManager::Instance().GetDataVideoFFFactory());
    effect->SetSettings(settings);
    const SP<IDataVideo> source = inPlace ? WarpFxPhoto()->Clone(IDataVideo::CopyData) : WarpFxPhoto();
    SP<IDataVideo> first = source;
    effect->Process(first);
    for (auto _ : state) {
        SP<IDataVideo> frame = source;
        effect->Process(frame);
        benchmark::DoNotOptimize(frame.get());
    }
}

void BM_WarpFxRemap(benchmark::State& state)
{
    const cv::Mat photo = WarpFxMat(*WarpFxPhoto());
    cv::Mat map(photo.size(), CV_32FC2);
    for (int y = 0; y < map.rows; ++y)
        for (int x = 0; x < map.cols; ++x)
            map.at<cv::Vec2f>(y, x) = cv::Vec2f(x * 0.999f + 1.0f, y * 0.999f + 1.0f);
    cv::Mat out;
    for (auto _ : state) {
        cv::remap(photo, out, map, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_WarpFxRemap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Implode(benchmark::State& state)
{
    RunWarpFx(state, &CreateImplode, SettingsEffectImplode(100, SettingsEffectImplode::MODE_PINCH), true);
}
BENCHMARK(BM_Implode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectionalAreaDeformation(benchmark::State& state)
{
    SettingsEffectDirectionalAreaDeformation s(100);
    s.Area = {{0, 2000, 6000, 2000}};
    s.Option = 4000;
    RunWarpFx(state, &CreateDirectionalAreaDeformation, s, true);
}
BENCHMARK(BM_DirectionalAreaDeformation)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WarpFxLut(benchmark::State& state)
{
    const cv::Mat photo = WarpFxMat(*WarpFxPhoto());
    cv::Mat table(1, 256, CV_8UC4);
    for (int i = 0; i < 256; ++i)
        table.at<cv::Vec4b>(0, i) = cv::Vec4b(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 2),
                                              static_cast<std::uint8_t>(255 - i), 255);
    cv::Mat out;
    for (auto _ : state) {
        cv::LUT(photo, table, out);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_WarpFxLut)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Gradient(benchmark::State& state)
{
    SettingsEffectGradient s;
    s.GRADIENTS = {{0, Color(0, 0, 0)}, {127, Color(200, 120, 40)}, {255, Color(255, 255, 255)}};
    RunWarpFx(state, &CreateGradient, s);
}
BENCHMARK(BM_Gradient)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColoredGlass(benchmark::State& state)
{
    SettingsEffectColoredGlass s;
    s.Strength = 50;
    s.Color = Color(40, 90, 200);
    RunWarpFx(state, &CreateColoredGlass, s);
}
BENCHMARK(BM_ColoredGlass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CreateVideo(benchmark::State& state)
{
    SettingsEffectCreateVideo s;
    s.Width = 6000;
    s.Height = 4000;
    s.Color = Color(40, 90, 200, 128);
    RunWarpFx(state, &CreateCreateVideo, s);
}
BENCHMARK(BM_CreateVideo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WarpFxResizeDownUp(benchmark::State& state)
{
    const cv::Mat photo = WarpFxMat(*WarpFxPhoto());
    // The pixelate factor at strength 15 on a 4000-pixel shorter side.
    const double a = 32.0 / 4000.0;
    const double t = (100.0 / 16.0 - 0.9900990099009901) / 99.00990099009901;
    const double scale = a * (2 * t * t * t - 3 * t * t + 1) + (3 * t * t - 2 * t * t * t);
    cv::Mat small;
    cv::Mat out;
    for (auto _ : state) {
        cv::resize(photo, small, cv::Size(), scale, scale, cv::INTER_LINEAR);
        cv::resize(small, out, photo.size(), 0, 0, cv::INTER_NEAREST);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_WarpFxResizeDownUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pixelate(benchmark::State& state)
{
    SettingsEffectPixelate s;
    s.Strength = 15;
    RunWarpFx(state, &CreatePixelate, s);
}
BENCHMARK(BM_Pixelate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WarpFxOilPaintingBlock(benchmark::State& state)
{
    const cv::Mat photo = WarpFxMat(*WarpFxPhoto());
    cv::Mat small;
    cv::Mat bgr;
    cv::Mat painted;
    cv::Mat out;
    for (auto _ : state) {
        cv::resize(photo, small, cv::Size(3000, 2000), 0, 0, cv::INTER_LINEAR);
        cv::cvtColor(small, bgr, cv::COLOR_BGRA2BGR);
        cv::xphoto::oilPainting(bgr, painted, 6, 1);
        cv::resize(painted, out, photo.size(), 0, 0, cv::INTER_CUBIC);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_WarpFxOilPaintingBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OilPaint(benchmark::State& state)
{
    RunWarpFx(state, &CreateOilPaint, SettingsEffectOilPaint());
}
BENCHMARK(BM_OilPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
