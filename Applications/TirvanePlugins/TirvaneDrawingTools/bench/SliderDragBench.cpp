// A slider drag through the brush-effect tool on a 24-megapixel photo in a real document, scene and
// canvas, shown in a view of the editor's window at its default size: each change handed to the tool,
// until the canvas shows its temporary frame (a preview of the size the view shows). The figures are
// split into the stages of the way back: render (until the document reports the frame, on its thread),
// re-post (until the frame reaches the interface thread) and canvas (until the canvas holds it). The
// editing core's own slider drag (BM_SliderDrag) and a copy of one photo (BM_CopyFrame) run beside it.
#include "BenchSupport.h"

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrushEffect.h>

#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>

#include <PictureParams/ImplRudidNames.h>

#include <ImageQt/Images/ImageUtils.h>

#include <Testing/DefaultWindowView.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using Clock = std::chrono::steady_clock;
namespace Bench = DovizIded::Bench;

constexpr int DRAG_MOVES = 60;
constexpr auto DRAG_PACE = std::chrono::microseconds(16667);
constexpr int DRAG_TIMEOUT_MS = 10000;

void StartApplication()
{
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "TirvaneDrawingToolsBench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)application;
    Bench::StartRuntime();
}

class AdjustBrush : public DrawingToolBaseBrushEffect
{
public:
    AdjustBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
        : DrawingToolBaseBrushEffect(view, drawer, "BenchAdjustBrush")
    {
    }
    void updateCursor() override {}
};

// Notes when the document reports a temporary frame (its thread) and when the report reaches the
// interface thread; registered before the canvas, so it hears each frame just before the canvas does. It
// hears the document's thread itself and hands every event on to a listener on the interface thread.
class ArrivalClock : public DovizIded::IDrawerEventHandler
{
public:
    void HandleUndo(const DrawerEventUndo& event) override { m_posted.HandleUndo(event); }
    void HandleFrame(const DrawerEventFrame& event) override { m_posted.HandleFrame(event); }
    void HandleChangeToSave(const DrawerEventChangeToSave& event) override
    {
        m_posted.HandleChangeToSave(event);
    }
    void HandleFrameTemporary(const DrawerEventFrameTemporary& event) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reported = Clock::now();
        }
        m_posted.HandleFrameTemporary(event);
    }
    void HandleForeground(const DrawerEventForeground& event) override { m_posted.HandleForeground(event); }
    void HandleToolIdChange(const DrawerEventToolIdChange& event) override
    {
        m_posted.HandleToolIdChange(event);
    }
    void HandleChangeShapeItem(const DrawerEventShapeItem& event) override
    {
        m_posted.HandleChangeShapeItem(event);
    }
    Clock::time_point Reported() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reported;
    }
    Clock::time_point Posted() const { return m_posted.posted; }

private:
    class Reposts : public DrawerEventHandlerUI
    {
    public:
        Clock::time_point posted;

    protected:
        void HandleFrameTemporaryInternal(const DrawerEventFrameTemporary&) override
        {
            posted = Clock::now();
        }
    };

    mutable std::mutex m_mutex;
    Clock::time_point m_reported;
    Reposts m_posted;
};

DovizIded::SettingsEffectMaskBlender Vibrance(int strength)
{
    Proc::SettingsEffectVibrance vibrance;
    vibrance.Strength = strength;
    SP<DovizIded::VibranceSettings> effect(new DovizIded::VibranceSettings(vibrance));
    effect->SetImplName(Proc::ImplRudidNames::OPENCV);
    DovizIded::SettingsEffectMaskBlender blender;
    blender.WholeImageWithoutSelection = true;
    blender.Effects = {effect};
    return blender;
}

SP<Proc::IDataVideo> TopHalfMask()
{
    SP<Proc::IDataVideo> mask = Bench::MakeFrame(Proc::PIX_FMT_GRAY8);
    const Proc::Plane plane = mask->GetPlane(0);
    for (std::uint32_t y = 0; y < Bench::HEIGHT; ++y)
        std::memset(plane.GetOffsetPtr(0, y), y < Bench::HEIGHT / 2 ? 255 : 0, Bench::WIDTH);
    return mask;
}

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

// Arg 0: the whole image; 1: a selection of the top half set first.
void BM_ToolSliderDrag(benchmark::State& state)
{
    StartApplication();
    const bool withSelection = state.range(0) != 0;
    QTemporaryDir folder;
    DovizIded::IDovizIded::Initializer initializer;
    initializer.sessionId = "bench";
    initializer.filePath = "photo.png";
    initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
    initializer.initialFrame = Bench::MakePhoto();
    auto controller =
        std::make_shared<WorkspaceController>(nullptr, DovizIded::IDovizIded::Create(initializer));
    const SP<DovizIded::IDovizIdedDrawer> drawer = controller->GetTirvaneDrawer();
    drawer->SetSettingsPainter(DovizIded::SettingsPainterOneInputEffectStub::Create(),
                               withSelection ? TopHalfMask() : SP<Proc::IDataVideo>());

    ArrivalClock arrivals;
    controller->RegisterDrawerEventHandler(&arrivals);
    Util::ImageUtils imageUtils;
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    // The view of the editor's window at its default size, whose canvas asks for previews of the size it
    // shows the photo.
    view.resize(Testing::DefaultWindowViewSize());
    auto* canvas = new CanvasItem(imageUtils, controller.get(), nullptr);
    scene.addItem(canvas);
    view.fitInView(canvas, Qt::KeepAspectRatio);
    // Shown and painted once, so that the canvas asks for its previews at the size it shows the photo (a
    // view never painted leaves them at full size, 6000 x 4000).
    view.show();
    view.viewport()->repaint();
    QCoreApplication::processEvents();
    SP<AdjustBrush> tool(new AdjustBrush(view, drawer));

    std::vector<double> totals, renders, reposts, canvases;
    int timeouts = 0;
    for (auto _ : state) {
        tool->OnEffectStarted();
        for (int move = 0; move < DRAG_MOVES; ++move) {
            const SP<Proc::IDataVideo> before = canvas->GetCurrentFrame();
            const SP<Proc::IDataVideo> beforePreview = canvas->GetPreviewFrame();
            const auto arrived = [&] {
                return canvas->GetCurrentFrame() != before || canvas->GetPreviewFrame() != beforePreview;
            };
            const Clock::time_point start = Clock::now();
            tool->OnEffectProcessing(Vibrance(move % 2 == 0 ? 10 + move : -10 - move));
            // The interface thread sleeps in its event loop until the frame's event wakes it, as in the
            // editor; the timer only ends a wait for a frame that never comes.
            QTimer timeout;
            timeout.setSingleShot(true);
            timeout.start(DRAG_TIMEOUT_MS);
            while (!arrived() && timeout.isActive())
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            const Clock::time_point shown = Clock::now();
            if (!arrived()) {
                ++timeouts;
                continue;
            }
            totals.push_back(Ms(shown - start));
            renders.push_back(Ms(arrivals.Reported() - start));
            reposts.push_back(Ms(arrivals.Posted() - arrivals.Reported()));
            canvases.push_back(Ms(shown - arrivals.Posted()));
            std::this_thread::sleep_until(start + DRAG_PACE);
        }
        tool->OnEffectFinished();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const int previewWidth = canvas->GetPreviewSize().width();
    tool.reset();
    scene.removeItem(canvas);
    delete canvas;
    controller->UnregisterDrawerEventHandler(&arrivals);

    state.counters["median_ms"] = Quantile(totals, 0.5);
    state.counters["p95_ms"] = Quantile(totals, 0.95);
    state.counters["render_median_ms"] = Quantile(renders, 0.5);
    state.counters["repost_median_ms"] = Quantile(reposts, 0.5);
    state.counters["canvas_median_ms"] = Quantile(canvases, 0.5);
    state.counters["canvas_p95_ms"] = Quantile(canvases, 0.95);
    state.counters["timeouts"] = timeouts;
    state.counters["preview_width"] = previewWidth;
    state.SetLabel(withSelection ? "vibrance, selection of the top half" : "vibrance, whole image");
}
BENCHMARK(BM_ToolSliderDrag)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The yardstick of the editing core's benchmarks, in this executable.
BENCHMARK(Bench::BM_CopyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
