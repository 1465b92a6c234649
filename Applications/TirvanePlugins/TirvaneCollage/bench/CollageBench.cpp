// The collage applied through a document: a 3 x 3 layout (3264 x 3264, cells of 1000 x 1000) of nine
// generated 6000 x 4000 photographs, APPLY_COLLAGE to the frame event on the interface thread; beside
// OpenCV resizing the same nine photographs into their cells by area and copying them into one frame.
// Measured twice: applied again and again after undoing it, and the first apply in a new document right
// after the collage was set up (its baseline timed right after the same setting up).
#include <TirvaneCollage/DrawingTool/DrawingToolCollage.h>
#include <TirvaneCollage/Geometry/CollageHelper.h>
#include <TirvaneCollage/IObjectsConnectorID.h>
#include <TirvaneCollage/Image/CollageImageHelper.h>
#include <TirvaneCollage/RudidPlugin.h>
#include <TirvaneCollage/SceneItems/CollageImageGroupItem.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <EditCore/Shapes/ShapeType.h>

#include <Testing/RuntimeEffectsBench.h>

#include <opencv2/imgproc.hpp>

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Zelbor;
using namespace Zelbor::Tirvane::TirvaneCollage;

DovizIded::CollageInfo NineCells()
{
    DovizIded::CollageInfo info(DovizIded::IToolsId::Collage);
    info.name = "NineCells";
    auto& grid = info.RenderingSettings();
    grid.Rows = 3;
    grid.Cols = 3;
    grid.CellWidth = 1088;
    grid.Width = 0.2;
    grid.Radius = 0.1;
    for (int cell = 0; cell < 9; ++cell)
        grid.Cells.push_back({cell});
    grid.Items.resize(9);
    return info;
}

// Nine photographs, each of its own tint.
std::vector<SP<Proc::IDataVideo>> Photographs()
{
    std::vector<SP<Proc::IDataVideo>> photos;
    for (int i = 0; i < 9; ++i) {
        SP<Proc::IDataVideo> photo = Testing::MakeBenchFrame();
        Testing::AsMat(photo) += cv::Scalar(i * 10, 0, 0, 0);
        photos.push_back(photo);
    }
    return photos;
}

class Panel : public QObject
{
    Q_OBJECT

public:
    Panel()
    {
        Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::SET_COLLAGE, this,
                                                "2setCollage(const DovizIded::CollageInfo&, bool)", false);
        Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::APPLY_COLLAGE, this, "2applyCollage()",
                                                false);
    }

signals:
    void setCollage(const DovizIded::CollageInfo& info, bool changeFinished);
    void applyCollage();
};

void Settle(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Nine photographs, made once for the whole run.
const std::vector<SP<Proc::IDataVideo>>& SharedPhotographs()
{
    static const std::vector<SP<Proc::IDataVideo>> photos = Photographs();
    return photos;
}

// A document of its own with the collage set up: the layout chosen, a photograph put in each cell, the cells'
// pictures for the view made.
class CollageSession
{
public:
    CollageSession()
    {
        RudidPlugin::RegisterPaintModes();
        bench.document->registry->ConfigurePainter(Tirvane::PaintTools::COLLAGE);
        tool = dynamic_cast<DrawingToolCollage*>(
            bench.document->registry->GetDrawingToolForCurrentPaintMode(true).get());
        drawer = bench.document->Drawer();
        emit panel.setCollage(NineCells(), true);
        Settle([&] { return tool->GetImageItems().size() == 9; });
        const std::vector<SP<Proc::IDataVideo>>& photos = SharedPhotographs();
        for (CollageImageGroupItem* cell : tool->GetImageItems()) {
            const SP<Proc::IDataVideo>& photo = photos[cell->GetIndex()];
            drawer->ChangeShape(DovizIded::ShapeInfo(cell->GetPlacement().GetSettingsForFrame(photo)), photo);
        }
        // The cells' pictures for the view are made off the interface thread: they are waited for, so that
        // their making does not run into the timed apply.
        Settle([&] { return PicturesReady(); });
    }

    bool PicturesReady() const
    {
        for (CollageImageGroupItem* cell : tool->GetImageItems())
            if (!cell->GetPlacement().HasImage() || !cell->GetPlacement().IsPictureReady())
                return false;
        return tool->GetImageItems().size() == SharedPhotographs().size();
    }

    // APPLY_COLLAGE, until the document reports the collage as its frame.
    void Apply()
    {
        const int before = bench.counter.frames;
        emit panel.applyCollage();
        bench.WaitForFrame(before);
    }

    // Back to the collage before the apply, its cells' pictures shown.
    void Undo()
    {
        const int undone = bench.counter.frames;
        bench.document->document->GetUndoEngine()->Undo();
        bench.WaitForFrame(undone);
        Settle([&] { return drawer->GetShapeCount(DovizIded::ShapeTypeCollage) == 1 && PicturesReady(); });
    }

private:
    Testing::BenchDocument bench;
    DrawingToolCollage* tool = nullptr;
    SP<DovizIded::IDovizIdedDrawer> drawer;
    Panel panel;
};

// Each photograph resized by area into its cell and copied into one new canvas.
void ResizeIntoCells(const std::vector<SP<Proc::IDataVideo>>& photos, const CollageHelper& layout)
{
    Conf::FrameInfo info;
    info.width = 3264;
    info.height = 3264;
    const SP<Proc::IDataVideo> frame =
        Testing::GetRuntimeEffects().frames->CreateDataVideo(Proc::PIX_FMT_BGRA, &info);
    cv::Mat canvas = Testing::AsMat(frame);
    for (std::size_t i = 0; i < photos.size(); ++i) {
        const QRectF& cell = layout.GetCellRects()[i];
        const cv::Rect rect(qRound(cell.x()), qRound(cell.y()), qRound(cell.width()), qRound(cell.height()));
        cv::Mat shrunk;
        cv::resize(Testing::AsMat(photos[i]), shrunk, rect.size(), 0, 0, cv::INTER_AREA);
        shrunk.copyTo(canvas(rect));
    }
    benchmark::DoNotOptimize(canvas.data);
    benchmark::ClobberMemory();
}

// Steady applies: the same collage applied and undone again and again.
void BM_DocumentApplyCollageToFrameEvent(benchmark::State& state)
{
    CollageSession session;
    for (auto _ : state) {
        session.Apply();
        state.PauseTiming();
        session.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocumentApplyCollageToFrameEvent)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline of the steady applies.
void BM_OpenCvResizeIntoCells(benchmark::State& state)
{
    const std::vector<SP<Proc::IDataVideo>>& photos = SharedPhotographs();
    const CollageHelper layout(NineCells());
    for (auto _ : state)
        ResizeIntoCells(photos, layout);
}
BENCHMARK(BM_OpenCvResizeIntoCells)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times the body right after a collage was set up, in a new document each time. The document is still
// writing the new photographs ahead for its session on a thread of its own then, beside either body.
void TimeAfterSetUp(benchmark::State& state, const std::function<void(CollageSession&)>& body)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<CollageSession>();
        state.ResumeTiming();
        body(*session);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}

// The first apply after the collage was set up.
void BM_DocumentFirstApplyCollageToFrameEvent(benchmark::State& state)
{
    TimeAfterSetUp(state, [](CollageSession& session) { session.Apply(); });
}
BENCHMARK(BM_DocumentFirstApplyCollageToFrameEvent)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline of the first apply: OpenCV's resize into the cells right after the same setting up.
void BM_OpenCvResizeIntoCellsAfterSetup(benchmark::State& state)
{
    const CollageHelper layout(NineCells());
    TimeAfterSetUp(state, [&layout](CollageSession&) { ResizeIntoCells(SharedPhotographs(), layout); });
}
BENCHMARK(BM_OpenCvResizeIntoCellsAfterSetup)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#include "CollageBench.moc"
