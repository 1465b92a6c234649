// The adjust tool on a 24-megapixel photo (6000 x 4000) in the real panel, drawing tool, document, scene
// and canvas, the picture fitted into a view of the workspace view's size in the editor's window at its
// default size (1280 x 685).
//
// BM_AdjustDrag: one slider dragged through the panel, one value per move at about 60 Hz; each move
// waits until the canvas holds the value's preview and has painted it. Rows: each of the twelve sliders
// alone; brightness with all twelve non-zero; brightness with the left half of the picture selected.
// Counters: the median and 95th percentile of the time from the value to the painted preview, and of its
// stages (the request queued, the render reported by the document, the preview handed to the canvas,
// the paint); GLIMMORA_BENCH_MOVES=1 lists the slow moves stage by stage.
// Baselines from the same run: BM_SliderDrag, the editing core's own slider drag on the same document
// with previews of the same size (the painter run sent to the drawer directly, the canvas not waited
// for), and BM_CopyFrame, one copy of the photo's frame.
//
// BM_AdjustEffectShown: each effect of the package that BM_AdjustDragAllTwelve drags, alone on a frame of
// the preview's size (693 x 462, the photo fitted into the view) with the settings the preview runs it
// with (distances scaled to that size), then all of them in a row; beside BM_CopyShownFrame, one copy of
// such a frame. cpu_ms: the processor time of all threads per run. Second arg 1: on one thread (OpenCV's
// pool of one), the work of a run whatever else the machine runs; 0: over the whole pool.
//
// BM_Apply: one full-size apply of each per-pixel effect the panel drives (colour balance, vibrance,
// luma balance, tint and temperature, white balance), as a step of its own; cpu_ms: the processor time of
// all threads per apply, beside the wall-clock time.
#include "AdjustSliderEffects.h"
#include "BenchSupport.h"

#include <TirvaneAdjust/RudidPlugin.h>
#include <TirvaneAdjust/UI/AdjustToolsWidget.h>
#include <TirvaneAdjust/UI/OneAdjustEffectSettingsWidget.h>

#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>

#include <TirvanePluginsInt/IRudidPlugin.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/BalanceLumaSettings.h>
#include <EditCore/Effects/ColorBalanceAutoSettings.h>
#include <EditCore/Effects/ColorBalanceSettings.h>
#include <EditCore/Effects/DetailsEnhanceSettings.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/InverseDiffusionSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Effects/SmartBlurSettings.h>
#include <EditCore/Effects/TintTemperatureSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Effects/WhiteBalanceSettings.h>
#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>

#include <PictureParams/ImplRudidNames.h>

#include <MediaRuntime/Effects/ApplySettings.h>

#include <MediaCore/Settings/ImplNames.h>

#include <Testing/ApplicationTestEnvironment.h>
#include <Testing/DefaultWindowView.h>
#include <Testing/ToolPanelDocument.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 6000;
constexpr int HEIGHT = 4000;
constexpr int MOVES = 40;
constexpr auto PACE = std::chrono::microseconds(16667);
constexpr int TIMEOUT_MS = 5000;

double Ms(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Quantile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

const char* const SLIDERS[] = {"brightnessWidget", "contrastWidget",    "saturationWidget", "exposureWidget",
                               "highlightsWidget", "shadowsWidget",     "sharpenWidget",    "detailsWidget",
                               "blurWidget",       "temperatureWidget", "tintWidget",       "hueWidget"};

// The effects the sliders drive: the runtime's own and the image effects (automatic colour balance).
void StartAdjustRuntime()
{
    Core::CoreManager& manager = Core::CoreManager::Instance();
    if (manager.IsInitialized())
        return;
    Core::CoreManager::Config config;
    config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = {
        "RuntimeFx", "RuntimeFxOps", "ImageFx"};
    manager.Initialize(nullptr, config, nullptr);
    manager.WaitUntilInitialized();
}

// Runs the event loop until done() or the time-out; false after the time-out. The interface thread
// sleeps while no event comes, as the editor's does: a loop that polled would keep a processor busy that
// the preview's render needs (a tick wakes it for conditions that change on other threads).
template <class Done>
bool Await(Done done)
{
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.start(2);
    while (!done()) {
        if (timer.elapsed() > TIMEOUT_MS)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// An item of the scene that notes when the view paints it and which preview the canvas held then:
// above the canvas it notes the end of the canvas's paint, below it the start.
class PaintProbe : public QGraphicsItem
{
public:
    PaintProbe(const CanvasItem& canvas, double z) : m_canvas(canvas) { setZValue(z); }

    QRectF boundingRect() const override { return m_canvas.boundingRect(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painted = Clock::now();
        preview = m_canvas.GetPreviewFrame().get();
        frame = m_canvas.GetCurrentFrame().get();
    }

    Clock::time_point painted;
    const Proc::IDataVideo* preview = nullptr;
    const Proc::IDataVideo* frame = nullptr;

private:
    const CanvasItem& m_canvas;
};

// Notes when the document reports a temporary frame, on its own thread.
class RenderClock : public DovizIded::IDrawerEventHandler
{
public:
    void HandleUndo(const DrawerEventUndo&) override {}
    void HandleFrame(const DrawerEventFrame&) override {}
    void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
    void HandleFrameTemporary(const DrawerEventFrameTemporary&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reported = Clock::now();
    }
    void HandleForeground(const DrawerEventForeground&) override {}
    void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
    void HandleChangeShapeItem(const DrawerEventShapeItem&) override {}

    Clock::time_point Reported() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reported;
    }

private:
    mutable std::mutex m_mutex;
    Clock::time_point m_reported;
};

// The application, the document with its window and view, and the adjust panel on it.
struct Stage
{
    Stage()
    {
        environment.SetUp();
        StartAdjustRuntime();
        document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(WIDTH, HEIGHT);
        plugin = RudidPlugin::Create({}, document->registry);
        panel.reset(static_cast<AdjustToolsWidget*>(plugin->items.at(0).panelFactory()));
        panel->SetWorkspaceController(document->document);
        panel->show();
        panel->OnCurrentToolsChanged(DovizIded::IToolsId::Adjust);
        canvas = dynamic_cast<WorkspaceScene*>(document->document->GetScene())->GetCanvasItem();
        document->document->RegisterDrawerEventHandler(&renders);
        paintStart = new PaintProbe(*canvas, canvas->zValue() - 1e6);
        paintEnd = new PaintProbe(*canvas, 1e9);
        canvas->scene()->addItem(paintStart);
        canvas->scene()->addItem(paintEnd);
        Zelbor::Testing::ShowAsTheDefaultWindowDoes(*document->window, *document->view);
        Paint();
    }

    void Paint() const
    {
        QCoreApplication::processEvents();
        document->view->viewport()->repaint();
    }
    OneAdjustEffectSettingsWidget& Slider(const char* name) const
    {
        return *panel->findChild<OneAdjustEffectSettingsWidget*>(QString::fromLatin1(name));
    }
    unsigned Steps() const { return document->Drawer()->GetStepCount(); }

    Zelbor::Testing::ApplicationTestEnvironment environment{"TirvaneAdjustBench"};
    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> document;
    boost::intrusive_ptr<IRudidPlugin> plugin;
    std::unique_ptr<AdjustToolsWidget> panel;
    CanvasItem* canvas = nullptr;
    PaintProbe* paintStart = nullptr;
    PaintProbe* paintEnd = nullptr;
    RenderClock renders;
};

Stage& TheStage()
{
    static Stage* stage = new Stage();
    return *stage;
}

// Lets queued events run for a while.
void Settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Undoes every step, so that the next row starts from the opened photo.
void Restart(Stage& stage)
{
    const SP<DovizIded::IDovizIdedUndoBase> undo = stage.document->document->GetUndoEngine();
    while (undo->CanUndo())
        undo->Undo();
    Settle(300);
    stage.Paint();
}

// Moves a slider to a value as one finished drag, and waits for its step.
void SetSlider(Stage& stage, const char* name, int value)
{
    OneAdjustEffectSettingsWidget& slider = stage.Slider(name);
    const unsigned steps = stage.Steps();
    emit slider.valueChangeStarted();
    slider.Slider()->setValue(value);
    emit slider.valueChangeFinished();
    Await([&] { return stage.Steps() > steps; });
    Settle(100);
}

// The times of one move, from the value set on the slider: the panel has queued its request
// (PaintEffect returned), the document has reported the temporary frame (its event thread: the render
// and its delivery), the view has begun to paint the canvas with the preview (the hand-over to the
// interface thread) and has painted it.
struct Move
{
    double queued = 0;
    double reported = 0;
    double shown = 0;
    double painted = 0;
};

// The median and 95th percentile of each stage of the moves, as counters; the moves whose preview took
// longer than the median by more than half are listed on standard error stage by stage when
// GLIMMORA_BENCH_MOVES is set.
void ReportMoves(benchmark::State& state, const std::vector<Move>& moves, const char* name)
{
    std::vector<double> previews;
    std::vector<double> queued;
    std::vector<double> reported;
    std::vector<double> shown;
    std::vector<double> paints;
    for (const Move& move : moves) {
        previews.push_back(move.painted);
        queued.push_back(move.queued);
        reported.push_back(move.reported - move.queued);
        shown.push_back(move.shown - move.reported);
        paints.push_back(move.painted - move.shown);
    }
    state.counters["preview_median_ms"] = Quantile(previews, 0.5);
    state.counters["preview_p95_ms"] = Quantile(previews, 0.95);
    state.counters["queue_median_ms"] = Quantile(queued, 0.5);
    state.counters["queue_p95_ms"] = Quantile(queued, 0.95);
    state.counters["render_median_ms"] = Quantile(reported, 0.5);
    state.counters["render_p95_ms"] = Quantile(reported, 0.95);
    state.counters["hand_over_p95_ms"] = Quantile(shown, 0.95);
    state.counters["paint_median_ms"] = Quantile(paints, 0.5);
    state.counters["paint_p95_ms"] = Quantile(paints, 0.95);
    if (std::getenv("GLIMMORA_BENCH_MOVES") == nullptr)
        return;
    const double slow = Quantile(previews, 0.5) * 1.5;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move& move = moves[i];
        if (move.painted < slow)
            continue;
        std::fprintf(stderr, "%s move %zu: queued %.2f, reported %.2f, shown %.2f, painted %.2f ms\n", name,
                     i, move.queued, move.reported, move.shown, move.painted);
    }
}

// One drag of the slider over values inside its range; each value waits for its painted preview.
void DragSlider(benchmark::State& state, Stage& stage, const char* name)
{
    OneAdjustEffectSettingsWidget& slider = stage.Slider(name);
    const int low = slider.Slider()->minimum();
    const int high = slider.Slider()->maximum();
    std::vector<Move> moves;
    int timeouts = 0;
    for (auto _ : state) {
        const unsigned steps = stage.Steps();
        emit slider.valueChangeStarted();
        for (int move = 0; move < MOVES; ++move) {
            const int value = low + (high - low) * (move % 20 + 1) / 21;
            const SP<Proc::IDataVideo> before = stage.canvas->GetPreviewFrame();
            const SP<Proc::IDataVideo> beforeFull = stage.canvas->GetCurrentFrame();
            const Clock::time_point start = Clock::now();
            slider.Slider()->setValue(value == slider.Slider()->value() ? value + 1 : value);
            const Clock::time_point queued = Clock::now();
            // The view paints the canvas once it holds the value's preview (or frame).
            const PaintProbe& end = *stage.paintEnd;
            const bool shown = Await([&] {
                return end.painted > start && (end.preview != before.get() || end.frame != beforeFull.get());
            });
            if (!shown) {
                ++timeouts;
                continue;
            }
            moves.push_back({Ms(queued - start), Ms(stage.renders.Reported() - start),
                             Ms(stage.paintStart->painted - start), Ms(end.painted - start)});
            std::this_thread::sleep_until(start + PACE);
        }
        emit slider.valueChangeFinished();
        Await([&] { return stage.Steps() > steps; });
        Settle(50);
    }
    ReportMoves(state, moves, name);
    state.counters["timeouts"] = timeouts;
    state.counters["preview_width"] = stage.canvas->GetPreviewSize().width();
}

// Arg: the slider's place in SLIDERS.
void BM_AdjustDrag(benchmark::State& state)
{
    Stage& stage = TheStage();
    Restart(stage);
    const char* name = SLIDERS[state.range(0)];
    DragSlider(state, stage, name);
    state.SetLabel(name);
}
BENCHMARK(BM_AdjustDrag)->DenseRange(0, 11)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// Brightness dragged with every slider non-zero.
void BM_AdjustDragAllTwelve(benchmark::State& state)
{
    Stage& stage = TheStage();
    Restart(stage);
    for (const char* name : SLIDERS) {
        OneAdjustEffectSettingsWidget& slider = stage.Slider(name);
        SetSlider(stage, name, slider.Slider()->minimum() < 0 ? 15 : 10);
    }
    DragSlider(state, stage, "brightnessWidget");
    state.SetLabel("brightness, all twelve non-zero");
}
BENCHMARK(BM_AdjustDragAllTwelve)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same with OpenCV's pool of one thread: the work of each preview, which a loaded machine stretches
// less than the time the pool takes.
void BM_AdjustDragAllTwelveOneThread(benchmark::State& state)
{
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    BM_AdjustDragAllTwelve(state);
    cv::setNumThreads(threads);
    state.SetLabel("brightness, all twelve non-zero, one thread");
}
BENCHMARK(BM_AdjustDragAllTwelveOneThread)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// Brightness dragged with the left half of the picture selected.
void BM_AdjustDragHalfSelected(benchmark::State& state)
{
    Stage& stage = TheStage();
    Restart(stage);
    SP<Proc::IDataVideo> mask = DovizIded::Bench::MakeFrame(Proc::PIX_FMT_GRAY8);
    const Proc::Plane plane = mask->GetPlane(0);
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        std::memset(plane.GetOffsetPtr(0, y), 0, plane.widthBytes);
        std::memset(plane.GetOffsetPtr(0, y), 255, WIDTH / 2);
    }
    const SP<DovizIded::IDovizIdedDrawer> drawer = stage.document->Drawer();
    const unsigned steps = stage.Steps();
    drawer->SetSettingsPainter(drawer->GetSettingsPainter(), mask);
    Await([&] { return stage.Steps() > steps; });
    Settle(200);
    DragSlider(state, stage, "brightnessWidget");
    state.SetLabel("brightness, left half selected");
}
BENCHMARK(BM_AdjustDragHalfSelected)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// Counts temporary frames and frames as the document reports them (its threads).
class FrameCounter : public DovizIded::IDrawerEventHandler
{
public:
    void HandleUndo(const DrawerEventUndo&) override {}
    void HandleFrame(const DrawerEventFrame&) override { Note(m_frames); }
    void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
    void HandleFrameTemporary(const DrawerEventFrameTemporary&) override { Note(m_temporaries); }
    void HandleForeground(const DrawerEventForeground&) override {}
    void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
    void HandleChangeShapeItem(const DrawerEventShapeItem&) override {}

    std::size_t Temporaries() const { return Count(m_temporaries); }
    std::size_t Frames() const { return Count(m_frames); }
    bool WaitTemporaries(std::size_t count) { return Wait(m_temporaries, count); }
    bool WaitFrames(std::size_t count) { return Wait(m_frames, count); }

private:
    void Note(std::size_t& counter)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++counter;
        }
        m_arrived.notify_all();
    }
    std::size_t Count(const std::size_t& counter) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return counter;
    }
    bool Wait(const std::size_t& counter, std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_arrived.wait_for(lock, std::chrono::milliseconds(TIMEOUT_MS),
                                  [&] { return counter >= count; });
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::size_t m_temporaries = 0;
    std::size_t m_frames = 0;
};

// The baseline: the editing core's slider drag (vibrance through the mask blender) on the same document,
// previews at the size the view shows (as BM_AdjustDrag's), each value until the document reports its
// temporary frame. (It once rendered full-size previews, 6000 x 4000 where the window asks for its view's
// size, and took 60-70 ms against the drag's 10 ms.)
void BM_SliderDrag(benchmark::State& state)
{
    Stage& stage = TheStage();
    Restart(stage);
    const SP<DovizIded::IDovizIdedDrawer> drawer = stage.document->Drawer();
    FrameCounter counter;
    stage.document->document->RegisterDrawerEventHandler(&counter);
    // Previews at the size the view shows the photo, as the canvas asks for them in the window.
    const QSize shown = stage.canvas->GetPreviewSize();
    drawer->SetPreviewSize(shown.width(), shown.height());
    const SP<DovizIded::ISettingsPainter> before = drawer->GetSettingsPainter();
    drawer->SetSettingsPainter(DovizIded::SettingsPainterOneInputEffectStub::Create(), nullptr);
    std::vector<double> previews;
    int timeouts = 0;
    for (auto _ : state) {
        drawer->PaintStart(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                           DovizIded::IDovizIdedDrawerPainter::MAX_POS);
        for (int move = 0; move < MOVES; ++move) {
            Proc::SettingsEffectVibrance vibrance;
            vibrance.Strength = move % 2 == 0 ? 10 + move : -10 - move;
            SP<DovizIded::VibranceSettings> effect(new DovizIded::VibranceSettings(vibrance));
            effect->SetImplName(Proc::ImplRudidNames::OPENCV);
            DovizIded::SettingsEffectMaskBlender blender;
            blender.UseSelection = true;
            blender.WholeImageWithoutSelection = true;
            blender.Effects = {effect};
            DovizIded::EffectsSettings settings;
            settings.GetEffects().push_back(SP<DovizIded::EffectsPackageWithBrushSettings>(
                new DovizIded::EffectsPackageWithBrushSettings(blender)));
            settings.GetPackage().SetName(
                DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
            const std::size_t seen = counter.Temporaries();
            const Clock::time_point start = Clock::now();
            drawer->PaintEffect(settings, false);
            if (counter.WaitTemporaries(seen + 1))
                previews.push_back(Ms(Clock::now() - start));
            else
                ++timeouts;
            std::this_thread::sleep_until(start + PACE);
        }
        const std::size_t frames = counter.Frames();
        drawer->PaintStop(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                          DovizIded::IDovizIdedDrawerPainter::MAX_POS, false);
        counter.WaitFrames(frames + 1);
    }
    stage.document->document->UnregisterDrawerEventHandler(&counter);
    drawer->SetSettingsPainter(before, nullptr);
    Settle(100);
    state.counters["preview_median_ms"] = Quantile(previews, 0.5);
    state.counters["preview_p95_ms"] = Quantile(previews, 0.95);
    state.counters["timeouts"] = timeouts;
    state.counters["preview_width"] = shown.width();
    state.SetLabel("vibrance, whole image, previews at the shown size");
}
BENCHMARK(BM_SliderDrag)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(DovizIded::Bench::BM_CopyFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// The per-pixel effects the panel drives, each alone as the adjust package.
const char* const PER_PIXEL[] = {"colour balance", "vibrance", "luma balance", "tint and temperature",
                                 "white balance"};

DovizIded::EffectsSettings PerPixel(int which, int strength)
{
    DovizIded::IEffectSettings::Ptr effect;
    switch (which) {
        case 0: {
            Proc::SettingsEffectColorBalance settings;
            settings.Brightness = strength;
            settings.Contrast = strength / 2;
            settings.Hue = strength / 3;
            effect.reset(new DovizIded::ColorBalanceSettings(settings));
            break;
        }
        case 1: {
            Proc::SettingsEffectVibrance settings;
            settings.Strength = strength;
            effect.reset(new DovizIded::VibranceSettings(settings));
            break;
        }
        case 2: {
            Proc::SettingsEffectBalanceLuma settings;
            settings.Shadows = strength;
            settings.Highlights = -strength;
            settings.Exposure = strength / 2;
            effect.reset(new DovizIded::BalanceLumaSettings(settings));
            break;
        }
        case 3: {
            Proc::SettingsEffectTintTemperature settings;
            settings.Tint = strength;
            settings.Temperature = -strength;
            effect.reset(new DovizIded::TintTemperatureSettings(settings));
            break;
        }
        default:
            effect.reset(new DovizIded::WhiteBalanceSettings(Proc::Color(200 + strength, 190, 170, 255)));
            break;
    }
    DovizIded::EffectsSettings package;
    package.GetEffects().push_back(effect);
    package.GetPackage().SetName(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    package.GetPackage().SetIndex(0);
    return package;
}

// One full-size apply of the effect as the package of the first step (replaced each time).
void BM_Apply(benchmark::State& state)
{
    Stage& stage = TheStage();
    Restart(stage);
    const SP<DovizIded::IDovizIdedDrawer> drawer = stage.document->Drawer();
    int strength = 1;
    const DovizIded::Bench::ProcessCpu cpu;
    for (auto _ : state) {
        drawer->ApplyEffectsSettings(PerPixel(static_cast<int>(state.range(0)), strength), {});
        strength = strength % 40 + 1;
    }
    cpu.Report(state);
    state.SetLabel(PER_PIXEL[state.range(0)]);
}
BENCHMARK(BM_Apply)->DenseRange(0, 4)->UseRealTime()->Unit(benchmark::kMillisecond);

// The preview's size: the photo fitted into the view.
constexpr int SHOWN_WIDTH = 693;
constexpr int SHOWN_HEIGHT = 462;

// The eight effects of the twelve sliders at 15 (10 for those from 0), as the preview of the shown size
// runs them: the blur's radius and the sharpening's edge scaled by 693 / 6000.
DovizIded::IEffectSettings::List ShownEffects()
{
    return DovizIded::Bench::AdjustSliderEffects(15, static_cast<double>(SHOWN_WIDTH) / WIDTH);
}

// A photo-like BGRA frame of the shown size: smooth gradients with fine noise, opaque.
SP<Proc::IDataVideo> ShownPhoto()
{
    Conf::FrameInfo info;
    info.width = SHOWN_WIDTH;
    info.height = SHOWN_HEIGHT;
    SP<Proc::IDataVideo> frame =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_BGRA, &info);
    const Proc::Plane plane = frame->GetPlane(0);
    cv::Mat pixels(SHOWN_HEIGHT, SHOWN_WIDTH, CV_8UC4, plane.data, plane.stride);
    cv::Mat noise(SHOWN_HEIGHT, SHOWN_WIDTH, CV_8UC4);
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(24));
    for (int y = 0; y < SHOWN_HEIGHT; ++y) {
        for (int x = 0; x < SHOWN_WIDTH; ++x) {
            const cv::Vec4b n = noise.at<cv::Vec4b>(y, x);
            pixels.at<cv::Vec4b>(y, x) = cv::Vec4b(static_cast<std::uint8_t>(x * 200 / SHOWN_WIDTH + n[0]),
                                                   static_cast<std::uint8_t>(y * 200 / SHOWN_HEIGHT + n[1]),
                                                   static_cast<std::uint8_t>((x + y) / 12 % 200 + n[2]), 255);
        }
    }
    return frame;
}

// Args: the effect's place in ShownEffects, or 8 for all of them in a row; 1 for one thread.
void BM_AdjustEffectShown(benchmark::State& state)
{
    TheStage();
    const int threads = cv::getNumThreads();
    if (state.range(1) != 0)
        cv::setNumThreads(1);
    const DovizIded::IEffectSettings::List effects = ShownEffects();
    const bool all = state.range(0) == static_cast<std::int64_t>(effects.size());
    std::vector<SP<Proc::IOneInputEffectVideo>> runtime;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (!all && static_cast<std::int64_t>(i) != state.range(0))
            continue;
        const DovizIded::IEffectSettings& effect = *effects[i];
        const std::string& impl =
            effect.GetImplName().empty() ? Proc::ImplNames::DEFAULT : effect.GetImplName();
        runtime.push_back(Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
            effect.GetClassId(), impl, nullptr));
        Proc::ApplySettings(*runtime.back(), effect.GetEffectSettingsRef());
        state.SetLabel(all ? "all eight in a row" : effect.GetClassId());
    }
    const SP<Proc::IDataVideo> photo = ShownPhoto();
    const DovizIded::Bench::ProcessCpu cpu;
    for (auto _ : state) {
        SP<Proc::IDataVideo> frame = photo->Clone(Proc::IDataVideo::CopyData);
        for (const SP<Proc::IOneInputEffectVideo>& effect : runtime)
            effect->Process(frame);
        benchmark::DoNotOptimize(frame.get());
    }
    cpu.Report(state);
    cv::setNumThreads(threads);
}
BENCHMARK(BM_AdjustEffectShown)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The baseline of BM_AdjustEffectShown: one copy of a frame of the shown size.
void BM_CopyShownFrame(benchmark::State& state)
{
    TheStage();
    const SP<Proc::IDataVideo> photo = ShownPhoto();
    const DovizIded::Bench::ProcessCpu cpu;
    for (auto _ : state) {
        SP<Proc::IDataVideo> frame = photo->Clone(Proc::IDataVideo::CopyData);
        benchmark::DoNotOptimize(frame.get());
    }
    cpu.Report(state);
}
BENCHMARK(BM_CopyShownFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
