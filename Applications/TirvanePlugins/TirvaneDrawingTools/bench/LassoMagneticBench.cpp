// The magnetic lasso on a 6000x4000 photo. Merging an outline set (two overlapping, self-crossing adding
// outlines and a subtracting one across them, of 1 000, 5 000 and 20 000 points in all), through the tool
// and its geometry alone, beside Boost.Geometry doing the same work: every outline cut at its crossings
// into simple rings, made valid, then the union of the adding rings and the difference with the
// subtracting ones (self-crossing rings given as they are are invalid for it and come back as nothing);
// and one snapping step of the pointer while drawing, at zoom 1 and 0.1.
//
// The counters `outlines` and `area` (the enclosed area, holes counted negative) let the merge's result be
// read against Boost.Geometry's.

// Boost.Geometry as the merge itself uses it: whole-pixel input, no rescaling.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include "BenchSupport.h"

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ContourToOutline.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/DrawingToolLassoMagneticBase.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/MergeOutlines.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PolygonSection.h>

#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/SettingsManager.h>

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Shapes/LassoInfo.h>

#include <Testing/ScopedUserFolders.h>

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <random>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

namespace bg = boost::geometry;
namespace LassoBench = DovizIded::Bench;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint>;
using BoostMultiPolygon = bg::model::multi_polygon<BoostPolygon>;

// The application object of the application frame (the drawing hint keeps its flag in its preferences),
// with the user's folders pointed at a temporary folder; then the runtime.
void StartLassoApplication()
{
    static App::Application* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static Testing::ScopedUserFolders folders;
        static int argc = 1;
        static char name[] = "TirvaneDrawingToolsBench";
        static char* argv[] = {name, nullptr};
        auto* created = new App::Application(argc, argv);
        created->SetSettingsManager(std::make_shared<App::SettingsManager>(
            QStringLiteral("TirvaneDrawingToolsBench"), QStringLiteral("Zelbor")));
        return created;
    }();
    (void)application;
    LassoBench::StartRuntime();
}

class BenchLasso : public DrawingToolLassoMagneticBase
{
public:
    using DrawingToolLassoMagneticBase::DrawingToolLassoMagneticBase;
    std::string GetStatisticsParams(DovizIded::ParamListString&) const override { return {}; }
    void updateCursor() override {}
    using DrawingToolLassoMagneticBase::HandleChangeShapeItem;
    using DrawingToolLassoMagneticBase::PolygonSet;
};

// A photo document, a view of it at a zoom and the lasso on it.
struct LassoBenchStage
{
    explicit LassoBenchStage(double zoom)
    {
        DovizIded::IDovizIded::Initializer initializer;
        initializer.sessionId = "bench";
        initializer.filePath = "photo.png";
        initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
        initializer.initialFrame = LassoBench::MakePhoto();
        controller =
            std::make_shared<WorkspaceController>(nullptr, DovizIded::IDovizIded::Create(initializer));
        scene.setSceneRect(0, 0, LassoBench::WIDTH, LassoBench::HEIGHT);
        view.setScene(&scene);
        view.resize(1600, 1000);
        view.setTransform(QTransform::fromScale(zoom, zoom));
        tool = SP<BenchLasso>(new BenchLasso(view, controller->GetTirvaneDrawer()));
    }
    ~LassoBenchStage() { tool.reset(); }

    // The application and the runtime exist before the scene and view do.
    struct Started
    {
        Started() { StartLassoApplication(); }
    } started;
    QTemporaryDir folder;
    std::shared_ptr<WorkspaceController> controller;
    QGraphicsScene scene;
    QGraphicsView view;
    SP<BenchLasso> tool;
};

// A hand-drawn looking outline of the given points around a centre: a loop of three lobes over two that
// crosses itself, with a wobbling radius and a one-pixel jitter; fixed seed.
QPolygon DrawnOutline(int points, const QPoint& centre, double rx, double ry, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> jitter(-1, 1);
    QPolygon outline;
    for (int k = 0; k < points; ++k) {
        const double t = 2 * M_PI * k / points;
        const double wobble = 1.0 + 0.05 * std::sin(41 * t);
        const QPoint p(int(centre.x() + rx * wobble * std::sin(3 * t + 0.4)) + jitter(random),
                       int(centre.y() + ry * wobble * std::sin(2 * t)) + jitter(random));
        if (outline.isEmpty() || outline.last() != p)
            outline.append(p);
    }
    return outline;
}

// Two overlapping adding outlines and a subtracting ellipse across both, total points as asked.
std::vector<std::pair<QPolygon, bool>> MergeScene(int points)
{
    QPolygon ellipse;
    const int ellipsePoints = points / 5;
    for (int k = 0; k < ellipsePoints; ++k) {
        const double t = 2 * M_PI * k / ellipsePoints;
        const QPoint p(int(3000 + 900 * std::cos(t)), int(2000 + 500 * std::sin(t)));
        if (ellipse.isEmpty() || ellipse.last() != p)
            ellipse.append(p);
    }
    return {{DrawnOutline(points * 2 / 5, {2300, 2000}, 1800, 1500, 11), false},
            {DrawnOutline(points * 2 / 5, {3700, 2000}, 1800, 1500, 23), false},
            {ellipse, true}};
}

DovizIded::LassoInfo MergeRecord(const std::vector<std::pair<QPolygon, bool>>& outlines)
{
    DovizIded::LassoInfo record(static_cast<DovizIded::IToolsId::Value>(8));
    for (const auto& [outline, minus] : outlines) {
        DovizIded::LassoInfoDetails::Lasso lasso;
        for (int i = 0; i < outline.size(); ++i)
            lasso.points.emplace_back(outline[i].x(), outline[i].y(), i % 7 == 0);
        lasso.minus = minus;
        record.RenderingSettings().lassos.push_back(lasso);
    }
    record.RenderingSettings().currentLasso = int(outlines.size()) - 1;
    record.RenderingSettings().currentPoint = 0;
    return record;
}

void BM_LassoMerge(benchmark::State& state)
{
    LassoBenchStage stage(0.25);
    const DovizIded::LassoInfo record = MergeRecord(MergeScene(int(state.range(0))));
    size_t outlines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DovizIded::IDrawerEventHandler::DrawerEventShapeItem event;
        event.shapeInfo = DovizIded::ShapeInfo(record);
        stage.tool->HandleChangeShapeItem(event);
        QCoreApplication::processEvents();
        // As the tool's own callers do, the merge's changes are not reported one by one; the single
        // write of the result to the document is the editing core's work, not measured here.
        stage.tool->PolygonSet().EnableNotifications(false);
        state.ResumeTiming();
        stage.tool->CheckIntersection();
        state.PauseTiming();
        outlines = stage.tool->Polygons().size();
        stage.tool->PolygonSet().EnableNotifications(true);
        state.ResumeTiming();
    }
    state.counters["outlines"] = double(outlines);
}

// The enclosed area of merged boundaries, holes counted negative.
double EnclosedArea(const std::vector<FlaggedOutline>& boundaries, bool minus0)
{
    double area = 0;
    for (const auto& [ring, minus] : boundaries)
        area += double(std::abs(Helper::GetPolygonArea2(ring))) / 2 * (minus == minus0 ? 1 : -1);
    return area;
}

// The merge's geometry alone, without the outline and point-button items the tool puts on the scene:
// crossings and pins, combining the outlines and turning the boundaries into outlines through the pins.
void BM_LassoMergeGeometry(benchmark::State& state)
{
    const std::vector<std::pair<QPolygon, bool>> scene = MergeScene(int(state.range(0)));
    const QRect frame(0, 0, LassoBench::WIDTH, LassoBench::HEIGHT);
    size_t outlines = 0;
    double area = 0;
    for (auto _ : state) {
        std::vector<QPolygon> rings;
        for (const auto& entry : scene)
            rings.push_back(entry.first);
        PinPoints pins;
        for (const QPoint& crossing : CrossingsBetweenOutlines(rings))
            pins.insert(crossing);
        QPolygon keyPoints;
        for (const QPoint& p : pins)
            keyPoints << p;
        for (const auto& entry : scene) {
            for (int i = 0; i < entry.first.size(); i += 7)
                keyPoints << entry.first[i];
            for (const QPoint& p : entry.first)
                pins.insert(p);
        }
        outlines = 0;
        const std::vector<FlaggedOutline> boundaries = MergeOutlines(scene, false, frame);
        for (const auto& [ring, minus] : boundaries)
            outlines += RingToOutline(ring, pins, keyPoints).size() > 2 ? 1 : 0;
        benchmark::DoNotOptimize(outlines);
        state.PauseTiming();
        area = EnclosedArea(boundaries, false);
        state.ResumeTiming();
    }
    state.counters["outlines"] = double(outlines);
    state.counters["area"] = area;
}

// The inside of a self-crossing outline (what it surrounds an odd number of times) as Boost.Geometry
// accepts it: the outline cut at its crossings into simple rings by the lasso's own splitting, each
// without repeated points and spikes, closed and oriented as the library wants, then joined by exclusive
// or in pairs, level by level (rings of one outline may overlap or nest, so a plain union would also
// take in what the outline surrounds twice).
BoostMultiPolygon OddInside(QPolygon outline)
{
    std::vector<BoostMultiPolygon> parts;
    for (const OutlineSection& section : PolygonSection(outline, true).second) {
        BoostPolygon polygon;
        for (const QPoint& p : section.first)
            polygon.outer().emplace_back(p.x(), p.y());
        polygon.outer().push_back(polygon.outer().front());
        bg::unique(polygon);
        bg::remove_spikes(polygon);
        bg::correct(polygon);
        if (polygon.outer().size() >= 4 && bg::area(polygon) != 0)
            parts.push_back(BoostMultiPolygon{std::move(polygon)});
    }
    while (parts.size() > 1) {
        std::vector<BoostMultiPolygon> joined((parts.size() + 1) / 2);
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            bg::sym_difference(parts[i], parts[i + 1], joined[i / 2]);
        if (parts.size() % 2)
            joined.back() = std::move(parts.back());
        parts = std::move(joined);
    }
    return parts.empty() ? BoostMultiPolygon() : std::move(parts.front());
}

// The whole merge in Boost.Geometry: splitting and validating each outline, the union of the adding ones,
// the difference with the subtracting one.
BoostMultiPolygon BoostMerge(const std::vector<std::pair<QPolygon, bool>>& scene)
{
    BoostMultiPolygon added, cut;
    for (const auto& [outline, minus] : scene) {
        BoostMultiPolygon combined;
        if (minus)
            bg::union_(cut, OddInside(outline), combined), cut = std::move(combined);
        else
            bg::union_(added, OddInside(outline), combined), added = std::move(combined);
    }
    BoostMultiPolygon result;
    bg::difference(added, cut, result);
    return result;
}

void BM_BoostUnionDifference(benchmark::State& state)
{
    const std::vector<std::pair<QPolygon, bool>> scene = MergeScene(int(state.range(0)));
    size_t outlines = 0;
    double area = 0;
    for (auto _ : state) {
        BoostMultiPolygon result;
        try {
            result = BoostMerge(scene);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
        benchmark::DoNotOptimize(result.data());
        state.PauseTiming();
        outlines = 0;
        for (const BoostPolygon& polygon : result)
            outlines += 1 + polygon.inners().size();
        area = bg::area(result);
        state.ResumeTiming();
    }
    state.counters["outlines"] = double(outlines);
    state.counters["area"] = area;
}

// Arg: zoom in percent. The pointer runs round a circle far enough ahead of the outline that every
// step adds a point; the outline starts again before the pointer could come back to its start.
void BM_LassoMagnetizeStep(benchmark::State& state)
{
    const double zoom = state.range(0) / 100.0;
    LassoBenchStage stage(zoom);
    const double reach = 20.0 / zoom;
    const double radius = 1800;
    const double step = 2.2 * reach / radius;
    const int stepsPerOutline = std::max(1, int(5.0 / step));
    const QPointF centre(3000, 2000);
    int steps = 0;
    double angle = 0;
    auto start = [&] {
        stage.tool->OnSetLassoMinus(false);
        const QPoint first = (centre + QPointF(radius, 0)).toPoint();
        QMouseEvent press(QEvent::MouseButtonPress, stage.view.mapFromScene(first), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        stage.tool->HandleMousePressEvent(&press);
        angle = 0;
        steps = 0;
    };
    start();
    int added = 0;
    for (auto _ : state) {
        if (steps == stepsPerOutline) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
        angle += step;
        ++steps;
        const int before = stage.tool->GetCurrentPolygon()->GetCount();
        stage.tool->SetCursorPoint((centre + radius * QPointF(std::cos(angle), std::sin(angle))).toPoint());
        stage.tool->ProcessPaintMode();
        added += stage.tool->GetCurrentPolygon()->GetCount() - before;
    }
    state.counters["pointsPerStep"] = benchmark::Counter(double(added), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_LassoMerge)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LassoMergeGeometry)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostUnionDifference)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LassoMagnetizeStep)->Arg(100)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
