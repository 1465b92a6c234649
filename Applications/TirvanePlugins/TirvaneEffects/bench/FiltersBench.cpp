// The filters tool on a 24-megapixel photo (6000 x 4000).
//
// The document's window shows the photo fitted into a view of the workspace view's size in the editor's
// window at its default size (1280 x 685), whose canvas asks for previews at the size it shows the photo.
//
// BM_FilterDrag: the intensity slider of an applied filter dragged through the effect applier, "B&W"
// (a slider intensity: the black-and-white threshold) and "Sepia" (a blend intensity); every value waits
// until its temporary frame has reached the interface thread and the canvas has painted it, and moves on
// at about 60 Hz. Counters: the median and 95th percentile of the time from the value to its frame.
// Baselines from the same run: BM_SliderDrag, the same painter run sent to the drawer directly (no
// applier, no filter model), and BM_CopyFrame, one copy of the photo's frame.
//
// BM_TwelveThumbnails: after a frame event, the thumbnails of twelve shown tiles rendered one after the
// other on the interface thread, as the tile view refreshes them; the counter is the time for all twelve.
#include <TirvaneEffects/EffectApplier.h>
#include <TirvaneEffects/ModelEffectPreset/IItemModelEffectPreset.h>
#include <TirvaneEffects/ModelEffectPreset/ModelEffectPreset.h>
#include <TirvaneEffects/ModelEffectPreset/ModelEffectPresetGroup.h>
#include <TirvaneEffects/PreviewGenerator.h>

#include <TirvanePresetsUtil/Settings/IIntensitySetting.h>

#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>

#include <FormatInfo/Config/PresetConfig.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <Testing/DefaultWindowView.h>
#include <Testing/RuntimeEffectsBench.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int MOVES = 40;
constexpr auto PACE = std::chrono::microseconds(16667);

// The effects of the filters: the runtime's own and the image effects.
void StartFiltersRuntime()
{
    Core::CoreManager& manager = Core::CoreManager::Instance();
    if (manager.IsInitialized())
        return;
    Core::CoreManager::Config config;
    config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = {
        "RuntimeFx", "RuntimeFxOps", "ImageFx", "StockFx"};
    manager.Initialize(nullptr, config, nullptr);
    manager.WaitUntilInitialized();
}

// Counts the frames and temporary frames that reach the interface thread.
class CanvasCounter : public DrawerEventHandlerUI
{
public:
    int frames = 0;
    int temporaries = 0;

    static void WaitFor(const int& counter, int before)
    {
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
        while (counter <= before && Clock::now() < limit)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }

protected:
    void HandleFrameInternal(const DrawerEventFrame&) override { ++frames; }
    void HandleFrameTemporaryInternal(const DrawerEventFrameTemporary&) override { ++temporaries; }
};

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The document, the shipped gallery and the applier and generator working on it.
struct FiltersBench
{
    FiltersBench()
    {
        StartFiltersRuntime();
        document = std::make_unique<Testing::BenchDocument>();
        document->document->document->RegisterDrawerEventHandler(&canvas);
        Testing::ShowAsTheDefaultWindowDoes(*document->document->window, *document->document->view);
        Paint();
        RudidUtil::Config::PresetConfig("FiltersBench")
            .Parse(gallery, "TirvaneEffects", "Filters-utf8-rudid.json", true);
        gallery.AddSpecialGroups();
        all = qobject_cast<QAbstractItemModel*>(
            gallery.index(0, 0).data(ModelEffectPresetGroup::GroupModelRole).value<QObject*>());
        applier.SetWorkspaceController(document->document->document);
        generator.SetWorkspaceController(document->document->document);
    }
    ~FiltersBench() { document->document->document->UnregisterDrawerEventHandler(&canvas); }

    CanvasItem* CanvasOnScreen() const
    {
        return dynamic_cast<WorkspaceScene*>(document->document->document->GetScene())->GetCanvasItem();
    }

    // Lets the window's events run and the view paint at once.
    void Paint() const
    {
        QCoreApplication::processEvents();
        document->document->view->viewport()->repaint();
    }

    IItemModelEffectPreset* Preset(const QString& id) const
    {
        const QModelIndexList found = all->match(all->index(0, 0), ModelEffectPreset::PresetIdRole, id, 1,
                                                 Qt::MatchFixedString | Qt::MatchCaseSensitive);
        return found.isEmpty()
                   ? nullptr
                   : found.first().data(ModelEffectPreset::PresetRole).value<IItemModelEffectPreset*>();
    }

    // Applies the filter and waits for its frame.
    void Apply(IItemModelEffectPreset& preset)
    {
        const int before = canvas.frames;
        applier.ApplyEffect(preset.GetEffectInfo(), *preset.GetIntensitySettings(), preset.GetId());
        CanvasCounter::WaitFor(canvas.frames, before);
    }

    std::unique_ptr<Testing::BenchDocument> document;
    CanvasCounter canvas;
    ModelEffectPresetGroup gallery;
    QAbstractItemModel* all = nullptr;
    EffectApplier applier;
    PreviewGenerator generator;
};

FiltersBench& Bench()
{
    static FiltersBench* bench = new FiltersBench();
    return *bench;
}

// Drags the intensity of the filter across its range, one value per move; send does one value.
// paint: each value also waits for the canvas to paint it.
template <class Send>
void Drag(benchmark::State& state, IItemModelEffectPreset& preset, Send send,
          const std::function<void()>& end, bool paint)
{
    FiltersBench& bench = Bench();
    TirvanePresets::IIntensitySetting& intensity = *preset.GetIntensitySettings();
    std::vector<double> previews;
    int timeouts = 0;
    for (auto _ : state) {
        for (int move = 0; move < MOVES; ++move) {
            const int value = intensity.Min() + (intensity.Max() - intensity.Min()) * (move % 20 + 1) / 21;
            const int before = bench.canvas.temporaries;
            const Clock::time_point start = Clock::now();
            preset.SetIntensity(value);
            send(intensity);
            CanvasCounter::WaitFor(bench.canvas.temporaries, before);
            if (bench.canvas.temporaries > before) {
                if (paint)
                    bench.document->document->view->viewport()->repaint();
                previews.push_back(Milliseconds(Clock::now() - start));
            } else {
                ++timeouts;
            }
            std::this_thread::sleep_until(start + PACE);
        }
        const int frames = bench.canvas.frames;
        end();
        CanvasCounter::WaitFor(bench.canvas.frames, frames);
    }
    state.counters["preview_median_ms"] = Percentile(previews, 0.5);
    state.counters["preview_p95_ms"] = Percentile(previews, 0.95);
    state.counters["timeouts"] = timeouts;
}

// Arg 0: "B&W" (slider); 1: "Sepia" (blend).
void BM_FilterDrag(benchmark::State& state)
{
    FiltersBench& bench = Bench();
    IItemModelEffectPreset* preset = bench.Preset(state.range(0) == 0 ? "B&W" : "Sepia");
    if (!preset) {
        state.SkipWithError("filter missing");
        return;
    }
    bench.Apply(*preset);
    Drag(
        state, *preset,
        [&bench, preset](const TirvanePresets::IIntensitySetting& intensity) {
            bench.applier.SetIntensity(preset->GetEffectInfoInternal(), intensity, preset->GetId());
        },
        [&bench] { bench.applier.IntensityChangeEnd(); }, true);
    bench.applier.Reset();
    state.SetLabel(state.range(0) == 0 ? "B&W, slider" : "Sepia, blend");
}
BENCHMARK(BM_FilterDrag)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline: the "B&W" threshold sent to the drawer's package painter directly, previews at the size
// the canvas asks for (it once set that aside and rendered 6000 x 4000 previews, 25-29 ms, where the
// window renders at its view's size), until the temporary frame reaches the interface thread.
void BM_SliderDrag(benchmark::State& state)
{
    FiltersBench& bench = Bench();
    IItemModelEffectPreset* preset = bench.Preset("B&W");
    if (!preset) {
        state.SkipWithError("filter missing");
        return;
    }
    bench.Apply(*preset);
    const SP<DovizIded::IDovizIdedDrawer> drawer = bench.document->document->Drawer();
    // Previews at the size the view shows the photo, as the canvas asks for them in the window.
    const QSize shown = bench.CanvasOnScreen()->GetPreviewSize();
    drawer->SetPreviewSize(shown.width(), shown.height());
    bool open = false;
    Drag(
        state, *preset,
        [&](const TirvanePresets::IIntensitySetting& intensity) {
            DovizIded::EffectsSettings settings;
            DovizIded::IEffectSettings::List effects = preset->GetEffectInfoInternal();
            DovizIded::EffectsSettings all;
            all.SetEffects(effects);
            intensity.SaveValue(all);
            settings.SetEffects(effects);
            if (!open) {
                const SP<DovizIded::SettingsPainterEffectsPackageOneInput> painter =
                    DovizIded::SettingsPainterEffectsPackageOneInput::Create();
                painter->SetPackageName(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS);
                painter->SetPresetId(preset->GetId());
                painter->SetRunFlag(true);
                drawer->SetSettingsPainter(painter, nullptr);
                drawer->PaintStart(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                                   DovizIded::IDovizIdedDrawerPainter::MAX_POS);
                open = true;
            }
            drawer->PaintEffect(settings, false);
        },
        [&] {
            drawer->PaintStop(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                              DovizIded::IDovizIdedDrawerPainter::MAX_POS, false);
            open = false;
        },
        false);
    bench.applier.Reset();
    state.counters["preview_width"] = shown.width();
}
BENCHMARK(BM_SliderDrag)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline: one copy of the photo's frame.
void BM_CopyFrame(benchmark::State& state)
{
    const SP<Proc::IDataVideo> source = Testing::MakeBenchFrame();
    const SP<Proc::IDataVideo> target = Testing::MakeBenchFrame();
    const Proc::ConstPlane from = source->GetPlane(0);
    const Proc::Plane to = target->GetPlane(0);
    for (auto _ : state) {
        for (std::uint32_t y = 0; y < from.rows; ++y)
            std::memcpy(to.GetOffsetPtr(0, y), from.GetOffsetPtr(0, y), from.widthBytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// After a frame event with a filter applied, the thumbnails of twelve shown tiles.
void BM_TwelveThumbnails(benchmark::State& state)
{
    FiltersBench& bench = Bench();
    IItemModelEffectPreset* applied = bench.Preset("Sepia");
    if (!applied) {
        state.SkipWithError("filter missing");
        return;
    }
    bench.Apply(*applied);
    std::vector<IItemModelEffectPreset*> shown;
    for (int row = 0; row < bench.all->rowCount() && shown.size() < 12; ++row)
        shown.push_back(
            bench.all->index(row, 0).data(ModelEffectPreset::PresetRole).value<IItemModelEffectPreset*>());
    for (auto _ : state) {
        for (IItemModelEffectPreset* preset : shown) {
            const QPixmap thumbnail =
                bench.generator.GetPreview(preset->GetPreviewEffectSettings(), preset->GetPreviewPolicy());
            benchmark::DoNotOptimize(thumbnail.cacheKey());
        }
    }
    bench.applier.Reset();
    state.SetLabel("12 tiles");
}
BENCHMARK(BM_TwelveThumbnails)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
