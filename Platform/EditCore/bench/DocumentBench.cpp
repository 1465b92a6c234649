// Speed of the document on a 24-megapixel photo: applying one per-pixel colour effect against copying
// the frame once, undoing and redoing that step, and a 1920x1280 preview.
//
// Two effects are measured: the runtime's vibrance (floating-point work per pixel) and the benchmarks'
// table lookup (one read and one write per byte, the cheapest a colour effect gets).

#include "BenchSupport.h"

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/VibranceSettings.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Bench;

struct Document
{
    QTemporaryDir folder;
    SP<IDovizIded> document;
    SP<IDovizIdedDrawer> drawer;
    SP<IDovizIdedUndoBase> undo;

    Document()
    {
        StartRuntime();
        IDovizIded::Initializer initializer;
        initializer.sessionId = "bench";
        initializer.filePath = "photo.png";
        initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
        initializer.initialFrame = MakePhoto();
        document = IDovizIded::Create(initializer);
        drawer = document->GetDrawer();
        undo = document->GetUndoEngine();
    }
};

EffectsSettings Colour(bool lookup, int strength, int index)
{
    Proc::SettingsEffectVibrance settings;
    settings.Strength = strength;
    SP<VibranceSettings> effect(new VibranceSettings(settings));
    effect->SetImplName(lookup ? LOOKUP : Proc::ImplRudidNames::OPENCV);
    EffectsSettings package;
    package.GetEffects().push_back(effect);
    package.GetPackage().SetName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    package.GetPackage().SetIndex(index);
    return package;
}

BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond);

// One apply of the package at its index: the step is replaced each time, so the history stays one step.
void BM_Apply(benchmark::State& state)
{
    Document d;
    const bool lookup = state.range(0) != 0;
    int strength = 1;
    for (auto _ : state) {
        d.drawer->ApplyEffectsSettings(Colour(lookup, strength, 0), {});
        strength = strength % 40 + 1;
    }
    state.SetLabel(lookup ? "lookup" : "vibrance");
}
BENCHMARK(BM_Apply)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Undo and redo of one applied step, each timed on its own (arg 0: undo, 1: redo).
void BM_UndoRedo(benchmark::State& state)
{
    Document d;
    d.drawer->ApplyEffectsSettings(Colour(true, 10, 0), {});
    const bool timeRedo = state.range(0) != 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        d.undo->Undo();
        const auto middle = std::chrono::steady_clock::now();
        d.undo->Redo();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(
            std::chrono::duration<double>(timeRedo ? end - middle : middle - start).count());
    }
    state.SetLabel(timeRedo ? "redo" : "undo");
}
BENCHMARK(BM_UndoRedo)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 1920x1280 preview of a colour effect on top of the current image (first arg 0: the scaled image is
// kept from the previous preview, as while a slider is dragged; 1: the image changed since, so it is
// scaled again; second arg: 1 the lookup, 0 vibrance).
void BM_RenderPreview(benchmark::State& state)
{
    Document d;
    const bool cold = state.range(0) != 0;
    const bool lookup = state.range(1) != 0;
    Conf::FrameInfo request;
    request.width = 1920;
    request.height = 1280;
    const PreviewPolicy policy;
    int strength = 1;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            d.drawer->ApplyEffectsSettings(Colour(true, strength, 0), {});
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(d.drawer->RenderPreview(Colour(lookup, strength, -1), request, policy, -1));
        strength = strength % 40 + 1;
    }
    state.SetLabel(std::string(cold ? "scaled again, " : "scaled image kept, ") +
                   (lookup ? "lookup" : "vibrance"));
}
BENCHMARK(BM_RenderPreview)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
