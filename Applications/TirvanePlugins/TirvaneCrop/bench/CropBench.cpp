// The crop the tool asks for (Square on a 6000 x 4000 BGRA frame: 4000 x 4000 at (1000, 0)) done by the
// processing runtime, beside OpenCV copying the same region into a new frame of the same frame factory;
// and the whole step through a document: Apply to the frame event on the interface thread.
#include <Testing/RuntimeEffectsBench.h>

#include <EditCore/Effects/CropSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <MediaCore/Settings/SettingsEffectCrop.h>

namespace {

using namespace Zelbor;

constexpr std::uint32_t SQUARE_SIDE = 4000;
constexpr std::uint32_t SQUARE_X = (Testing::BENCH_WIDTH - SQUARE_SIDE) / 2;

Proc::SettingsEffectCrop SquareCrop()
{
    return Proc::SettingsEffectCrop(SQUARE_X, 0, SQUARE_SIDE, SQUARE_SIDE);
}

void BM_RuntimeCropSquare(benchmark::State& state)
{
    Testing::RunRuntimeEffect(state, SquareCrop());
}
BENCHMARK(BM_RuntimeCropSquare)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the region copied into a new frame.
void BM_OpenCvCropCopyTo(benchmark::State& state)
{
    const SP<Proc::IDataVideo> input = Testing::MakeBenchFrame();
    const cv::Mat source = Testing::AsMat(input);
    Conf::FrameInfo info;
    info.width = SQUARE_SIDE;
    info.height = SQUARE_SIDE;
    for (auto _ : state) {
        const SP<Proc::IDataVideo> frame =
            Testing::GetRuntimeEffects().frames->CreateDataVideo(Proc::PIX_FMT_BGRA, &info);
        cv::Mat target = Testing::AsMat(frame);
        source(cv::Rect(SQUARE_X, 0, SQUARE_SIDE, SQUARE_SIDE)).copyTo(target);
        benchmark::DoNotOptimize(target.data);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OpenCvCropCopyTo)->Unit(benchmark::kMillisecond)->UseRealTime();

// The crop package applied to a document until its frame event has reached the interface thread; the
// undo that restores the image between runs is not timed.
void BM_DocumentCropApplyToFrameEvent(benchmark::State& state)
{
    Testing::BenchDocument bench;
    const SP<DovizIded::IDovizIdedDrawer> drawer = bench.document->Drawer();
    for (auto _ : state) {
        const int before = bench.counter.frames;
        DovizIded::EffectsSettings package(
            DovizIded::IEffectSettings::ConstPtr(new DovizIded::CropSettings(SquareCrop())));
        drawer->ApplyEffectsSettings(package, {});
        bench.WaitForFrame(before);
        state.PauseTiming();
        const int undone = bench.counter.frames;
        bench.document->document->GetUndoEngine()->Undo();
        bench.WaitForFrame(undone);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocumentCropApplyToFrameEvent)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
