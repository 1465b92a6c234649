// Speed of the eye enlarging on a 6000x4000 BGRA photo with two eyes 200 pixels wide (amount 1), on all
// cores, beside cv::remap of the same two regions (601x279 each) with maps computed beforehand and the
// results copied back, BM_EyeExtendingRemapRegions. Goal: at most 1.5 times the baseline.

#include "BenchSupport.h"

#include <ImageFx/Effects/EyeExtending.h>

#include <PictureParams/SettingsEffectEyeExtending.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace Zelbor {
namespace Proc {
namespace {

// Eyes 200 pixels wide and 80 high, centred on (2400, 1600) and (3600, 1600).
constexpr int EYE_BENCH_HALF_LENGTH = 100;
constexpr int EYE_BENCH_HALF_HEIGHT = 40;

Face::Eye EyeBenchEye(int cx, int cy)
{
    const int a = EYE_BENCH_HALF_LENGTH;
    const int h = EYE_BENCH_HALF_HEIGHT;
    return Face::Eye({{cx - a, cy},
                      {cx - a / 2, cy - h},
                      {cx + a / 2, cy - h},
                      {cx + a, cy},
                      {cx + a / 2, cy + h},
                      {cx - a / 2, cy + h}},
                     {-1, -1});
}

const SP<IDataVideo>& EyeBenchPhoto()
{
    static const SP<IDataVideo> photo = (DovizIded::Bench::StartRuntime(), DovizIded::Bench::MakePhoto());
    return photo;
}

void BM_EyeExtending(benchmark::State& state)
{
    const SP<IDataVideo> photo = EyeBenchPhoto()->Clone(IDataVideo::CopyData);
    SP<IOneInputEffectVideo> effect =
        CreateEyeExtending(Core::CoreManager::Instance().GetEffectFactory(),
                           Core::CoreManager::Instance().GetDataVideoFFFactory());
    SettingsEffectEyeExtending s(Face::Eyes(EyeBenchEye(2400, 1600), EyeBenchEye(3600, 1600)));
    s.Amount = 1.0;
    effect->SetSettings(s);
    SP<IDataVideo> first = photo;
    effect->Process(first);
    for (auto _ : state) {
        SP<IDataVideo> frame = photo;
        effect->Process(frame);
        benchmark::DoNotOptimize(frame.get());
    }
}
BENCHMARK(BM_EyeExtending)->Unit(benchmark::kMillisecond)->UseRealTime();

// The regions the effect warps: three eye sizes around each centre (the eye's height from its points as
// an ellipse: sqrt(h^2 / 0.75)).
void BM_EyeExtendingRemapRegions(benchmark::State& state)
{
    const IDataVideo& source = *EyeBenchPhoto();
    const ConstPlane plane = source.GetPlane(0);
    cv::Mat photo = cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes / 4), CV_8UC4,
                            const_cast<std::uint8_t*>(plane.data), static_cast<std::size_t>(plane.stride))
                        .clone();
    const float b = std::sqrt(static_cast<float>(EYE_BENCH_HALF_HEIGHT * EYE_BENCH_HALF_HEIGHT) / 0.75f);
    const float X = 3.0f * EYE_BENCH_HALF_LENGTH;
    const float Y = 3.0f * b;
    std::vector<cv::Rect> regions;
    std::vector<cv::Mat> maps;
    for (const float cx : {2400.0f, 3600.0f}) {
        const int x0 = static_cast<int>(cx - X);
        const int y0 = static_cast<int>(1600.0f - Y);
        const cv::Rect region(x0, y0, static_cast<int>(cx + X + 1.0f) - x0,
                              static_cast<int>(1600.0f + Y + 1.0f) - y0);
        cv::Mat map(region.size(), CV_32FC2);
        for (int y = 0; y < map.rows; ++y)
            for (int x = 0; x < map.cols; ++x)
                map.at<cv::Vec2f>(y, x) = cv::Vec2f(x * 0.99f + 1.0f, y * 0.99f + 1.0f);
        regions.push_back(region);
        maps.push_back(map);
    }
    cv::Mat out;
    for (auto _ : state) {
        for (std::size_t i = 0; i < regions.size(); ++i) {
            cv::Mat roi = photo(regions[i]);
            cv::remap(roi, out, maps[i], cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
            out.copyTo(roi);
        }
        benchmark::DoNotOptimize(photo.data);
    }
}
BENCHMARK(BM_EyeExtendingRemapRegions)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
