// The resize the tool asks for (exact size, bicubic) on a 6000 x 4000 BGRA frame done by the processing
// runtime's resizer, beside OpenCV's area resize into a new frame of the same frame factory; and the whole
// step through a document: Apply to the frame event on the interface thread.
#include <Testing/RuntimeEffectsBench.h>

#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <MediaCore/Settings/SettingsResizer.h>

#include <opencv2/imgproc.hpp>

namespace {

using namespace Zelbor;

// The resizer settings the panel's Apply builds.
Proc::SettingsResizer ToolResizer(int width, int height)
{
    Proc::SettingsResizer resizer;
    resizer.Mode = Proc::SettingsResizer::MODE_SIZE;
    resizer.Fit = Proc::SettingsResizer::FIT_EXACT;
    resizer.Width = width;
    resizer.Height = height;
    resizer.AspectNum = 1;
    resizer.AspectDen = 1;
    resizer.ExactWidth = true;
    resizer.ExactHeight = true;
    resizer.Method = Proc::SettingsResizer::METHOD_BICUBIC;
    return resizer;
}

void BM_RuntimeResizerTool(benchmark::State& state)
{
    Testing::RunRuntimeEffect(
        state, ToolResizer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_RuntimeResizerTool)
    ->Args({1920, 1280})
    ->Args({2000, 1333})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The baseline: OpenCV's area resize into a new frame.
void BM_OpenCvResizeArea(benchmark::State& state)
{
    const SP<Proc::IDataVideo> input = Testing::MakeBenchFrame();
    const cv::Mat source = Testing::AsMat(input);
    Conf::FrameInfo info;
    info.width = static_cast<std::uint32_t>(state.range(0));
    info.height = static_cast<std::uint32_t>(state.range(1));
    for (auto _ : state) {
        const SP<Proc::IDataVideo> frame =
            Testing::GetRuntimeEffects().frames->CreateDataVideo(Proc::PIX_FMT_BGRA, &info);
        cv::Mat target = Testing::AsMat(frame);
        cv::resize(source, target, target.size(), 0.0, 0.0, cv::INTER_AREA);
        benchmark::DoNotOptimize(target.data);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OpenCvResizeArea)
    ->Args({1920, 1280})
    ->Args({2000, 1333})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The resize package applied to a document until its frame event has reached the interface thread; the
// undo that restores the image between runs is not timed.
void BM_DocumentResizeApplyToFrameEvent(benchmark::State& state)
{
    Testing::BenchDocument bench;
    const SP<DovizIded::IDovizIdedDrawer> drawer = bench.document->Drawer();
    for (auto _ : state) {
        const int before = bench.counter.frames;
        DovizIded::EffectsSettings package;
        package.GetEffects().push_back(
            DovizIded::IEffectSettings::Ptr(new DovizIded::ResizeSettings(ToolResizer(1920, 1280))));
        drawer->ApplyEffectsSettings(package, {});
        bench.WaitForFrame(before);
        state.PauseTiming();
        const int undone = bench.counter.frames;
        bench.document->document->GetUndoEngine()->Undo();
        bench.WaitForFrame(undone);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocumentResizeApplyToFrameEvent)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
