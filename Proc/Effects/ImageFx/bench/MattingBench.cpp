// Speed of the matting: the global sampling of one 640 x 480 patch around a disc with a 20-pixel uncertain
// band (BM_ProcessMatting) beside the runtime's guided filter that smooths the same patch afterwards
// (BM_MattingGuidedFilter), and the whole effect on a 3840 x 2160 frame, matted at 1920 x 1080 and brought
// back (BM_Matting3840x2160), beside the bare resizing of its three frames down and of the mask back
// (BM_MattingResizesOnly).

#include "BenchSupport.h"

#include <ImageFx/Effects/Matting.h>
#include <ImageFx/Segmentation/MattingPatch.h>

#include <PictureParams/SettingsEffectGuidedFilter.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Progress/ProgressControllerStub.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// Builds a synthetic disc scene and times four pieces of work on it. The patch benchmarks each
// build a small scene of their own, while the two large ones share a single scene that is made on
// first use. Building the scene also starts the runtime, so each benchmark does it before asking
// the core manager for a factory. Scenes and effects are prepared outside the timed loops, and
// inside them every iteration works through fresh handles or a copy, leaving the scene's own
// handles in place.
struct MattingInputs
{
    SP<IDataVideo> mask;
    SP<IDataVideo> trimap;
    SP<IDataVideo> image;
};

// A light disc of radius height / 3 on a dark ground, the trimap's band 2 * halfBand wide around its rim.
MattingInputs DiscScene(std::uint32_t width, std::uint32_t height, double halfBand)
{
    DovizIded::Bench::StartRuntime();
    const SP<const IFactoryDataVideo> frames = Core::CoreManager::Instance().GetDataVideoFFFactory();
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    // The initialisers follow the member order: mask, trimap, image.
    MattingInputs in{frames->CreateDataVideo(PIX_FMT_GRAY8, &info),
                     frames->CreateDataVideo(PIX_FMT_GRAY8, &info),
                     frames->CreateDataVideo(PIX_FMT_BGR24, &info)};
    const double r = height / 3.0;
    Plane mask = in.mask->GetPlane(0);
    Plane trimap = in.trimap->GetPlane(0);
    Plane image = in.image->GetPlane(0);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Distance from the pixel's centre, hence the 0.5, to the middle of the frame.
            const double d = std::hypot(x + 0.5 - width / 2.0, y + 0.5 - height / 2.0);
            // Opacity falls linearly across the same band the trimap marks 128, so halfBand must
            // be above zero. With height 480 and halfBand 10, r is 160: d = 150 gives 1, 160 gives
            // 0.5 and 170 gives 0.
            const double a = std::clamp((r + halfBand - d) / (2 * halfBand), 0.0, 1.0);
            *mask.GetOffsetPtr(x, y) = d < r ? 255 : 0;
            *trimap.GetOffsetPtr(x, y) = d < r - halfBand ? 255 : d < r + halfBand ? 128 : 0;
            std::uint8_t* pixel = image.GetOffsetPtr(3 * x, y);
            // A repeatable pattern from 0 to 10, so every run sees the same pixels; x = 1, y = 1
            // gives 20 % 11 = 9.
            const int noise = static_cast<int>((x * 7 + y * 13) % 11);
            // The largest sums are 220, 210 and 200 for the three channels, so none wraps in a
            // byte.
            pixel[0] = static_cast<std::uint8_t>(30 + a * 180 + noise);
            pixel[1] = static_cast<std::uint8_t>(50 + a * 150 + noise);
            pixel[2] = static_cast<std::uint8_t>(90 + a * 100 + noise);
        }
    }
    return in;
}

void BM_ProcessMatting(benchmark::State& state)
{
    const MattingInputs in = DiscScene(640, 480, 10.0);
    const SP<const IFactoryDataVideo> frames = Core::CoreManager::Instance().GetDataVideoFFFactory();
    Core::ProgressControllerStub progress;
    for (auto _ : state) {
        SP<IDataVideo> patch = in.trimap;
        if (!Matting::ProcessMatting(*frames, progress, patch, *in.image))
            state.SkipWithError("the patch was not matted");
        benchmark::DoNotOptimize(patch.get());
    }
}
// Wall time is the measure, so work done on other threads counts too.
BENCHMARK(BM_ProcessMatting)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MattingGuidedFilter(benchmark::State& state)
{
    const MattingInputs in = DiscScene(640, 480, 10.0);
    const SP<ITwoInputEffectVideo> filter =
        Core::CoreManager::Instance().GetEffectFactory()->CreateTwoInputEffect(
            SettingsEffectGuidedFilter::CLASS_ID, ImplNames::DEFAULT, nullptr);
    SettingsEffectGuidedFilter s;
    s.Radius = 10;
    s.Option = -1;
    s.Eps = 1e-5;
    filter->SetSettings(s);
    for (auto _ : state) {
        // The filter is handed its own copy of the hard mask, so each pass starts from the same
        // input; the copying is part of the measured time.
        SP<IDataVideo> alpha = in.mask->Clone(IDataVideo::CopyData);
        filter->Process(alpha, in.image);
        benchmark::DoNotOptimize(alpha.get());
    }
}
BENCHMARK(BM_MattingGuidedFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

// The static is filled on the first call and reused afterwards. Its 40-pixel band becomes 20
// pixels at 1920 x 1080, the same width as in the 640 x 480 patch.
const MattingInputs& LargeScene()
{
    static const MattingInputs in = DiscScene(3840, 2160, 20.0);
    return in;
}

void BM_Matting3840x2160(benchmark::State& state)
{
    const MattingInputs& in = LargeScene();
    const SP<IVarInputEffectVideo> effect =
        CreateMatting(Core::CoreManager::Instance().GetEffectFactory(),
                      Core::CoreManager::Instance().GetDataVideoFFFactory());
    for (auto _ : state) {
        // The list is rebuilt for each pass, in the order mask, trimap, image.
        std::vector<SP<IDataVideo>> frames = {in.mask, in.trimap, in.image};
        const SP<IDataVideo> result = effect->Process(frames);
        if (!result)
            state.SkipWithError("no matte");
        benchmark::DoNotOptimize(result.get());
    }
}
BENCHMARK(BM_Matting3840x2160)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MattingResizesOnly(benchmark::State& state)
{
    const MattingInputs& in = LargeScene();
    const SP<const IEffectFactory> effects = Core::CoreManager::Instance().GetEffectFactory();
    const SP<IOneInputEffectVideo> resizer =
        effects->CreateOneInputEffect(SettingsResizer::CLASS_ID, ImplNames::DEFAULT, nullptr);
    const auto sized = [](std::uint32_t w, std::uint32_t h, int method) {
        SettingsResizer s;
        s.Width = static_cast<int>(w);
        s.Height = static_cast<int>(h);
        s.Method = method;
        s.ExactWidth = true;
        s.ExactHeight = true;
        return s;
    };
    for (auto _ : state) {
        // One resizer serves both directions, so its settings have to be switched inside the loop,
        // before each group of calls.
        resizer->SetSettings(sized(1920, 1080, SettingsResizer::METHOD_BILINEAR));
        SP<IDataVideo> mask = in.mask;
        SP<IDataVideo> trimap = in.trimap;
        SP<IDataVideo> image = in.image;
        resizer->Process(mask);
        resizer->Process(trimap);
        resizer->Process(image);
        // Only the mask is enlarged again, starting from the reduced frame its handle now holds.
        resizer->SetSettings(sized(3840, 2160, SettingsResizer::METHOD_BICUBIC));
        resizer->Process(mask);
        benchmark::DoNotOptimize(mask.get());
    }
}
BENCHMARK(BM_MattingResizesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
