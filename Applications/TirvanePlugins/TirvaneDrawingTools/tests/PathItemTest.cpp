// The outline item: one element a point, closing and opening, moving, inserting and deleting points of
// closed outlines, the dash animation, its repaints and the stacking value.
#include "DrawingToolsTestSupport.h"

#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

#include <limits>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using namespace Testing;
using Points = std::vector<QPointF>;

Points Elements(const PathItem& item)
{
    Points points;
    const QPainterPath path = item.path();
    for (int k = 0; k < path.elementCount(); ++k)
        points.emplace_back(path.elementAt(k));
    return points;
}

struct PathStage : ViewStage
{
    PathStage()
    {
        for (const QPoint& p : {QPoint(0, 0), QPoint(10, 0), QPoint(10, 10)})
            item.AddPoint(p);
    }
    PathItem item{view, false};
};

TEST(PathItemTest, ClosesAndOpensWithTheRepeatOfTheFirstPoint)
{
    PathStage stage;
    EXPECT_EQ(Elements(stage.item), (Points{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_FALSE(stage.item.IsClosed());
    stage.item.Close();
    EXPECT_EQ(Elements(stage.item), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    EXPECT_TRUE(stage.item.IsClosed());
    stage.item.Close();
    EXPECT_EQ(Elements(stage.item).size(), 4u);
    stage.item.Open();
    EXPECT_EQ(Elements(stage.item), (Points{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_FALSE(stage.item.IsClosed());

    ViewStage other;
    PathItem single(other.view, true);
    EXPECT_TRUE(single.IsEmpty());
    single.AddPoint(QPoint(3, 4));
    single.Close();
    EXPECT_FALSE(single.IsClosed());
    EXPECT_FALSE(single.IsEmpty());
}

TEST(PathItemTest, EditsKeepAClosedOutlineClosed)
{
    struct Case
    {
        const char* name;
        std::function<void(PathItem&)> edit;
        Points expected;
        bool closed;
    } const cases[] = {
        {"move the first point",
         [](PathItem& p) { p.SetPoint(0, QPointF(1.5, 1)); },
         {{1.5, 1}, {10, 0}, {10, 10}, {1.5, 1}},
         true},
        {"move the repeat",
         [](PathItem& p) { p.SetPoint(3, QPointF(-2, -2)); },
         {{-2, -2}, {10, 0}, {10, 10}, {-2, -2}},
         true},
        {"insert a first point",
         [](PathItem& p) { p.InsertPoint(0, QPoint(5, -5)); },
         {{5, -5}, {0, 0}, {10, 0}, {10, 10}, {5, -5}},
         true},
        {"insert in the middle",
         [](PathItem& p) { p.InsertPoint(2, QPoint(20, 5)); },
         {{0, 0}, {10, 0}, {20, 5}, {10, 10}, {0, 0}},
         true},
        {"delete the first point",
         [](PathItem& p) { p.DeletePoints(0, 1); },
         {{10, 0}, {10, 10}, {10, 0}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathStage stage;
        stage.item.Close();
        c.edit(stage.item);
        EXPECT_EQ(Elements(stage.item), c.expected);
        EXPECT_EQ(stage.item.IsClosed(), c.closed);
    }
}

TEST(PathItemTest, EditsOfAnOpenOutline)
{
    struct Case
    {
        const char* name;
        std::function<void(PathItem&)> edit;
        Points expected;
    } const cases[] = {
        {"append past the end, rounded",
         [](PathItem& p) { p.SetPoint(3, QPointF(2.5, 3.4)); },
         {{0, 0}, {10, 0}, {10, 10}, {3, 3}}},
        {"move a point unrounded",
         [](PathItem& p) { p.SetPoint(1, QPointF(9.5, 0.25)); },
         {{0, 0}, {9.5, 0.25}, {10, 10}}},
        {"delete the first point", [](PathItem& p) { p.DeletePoints(0, 1); }, {{10, 0}, {10, 10}}},
        {"delete a middle point", [](PathItem& p) { p.DeletePoint(1); }, {{0, 0}, {10, 10}}},
        {"insert a first point",
         [](PathItem& p) { p.InsertPoint(0, QPoint(-1, -1)); },
         {{-1, -1}, {0, 0}, {10, 0}, {10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathStage stage;
        c.edit(stage.item);
        EXPECT_EQ(Elements(stage.item), c.expected);
        EXPECT_FALSE(stage.item.IsClosed());
        EXPECT_EQ(stage.item.path().elementAt(0).type, QPainterPath::MoveToElement);
    }
}

TEST(PathItemTest, TheDashesCycleEveryTenStepsAndTheItemIsOnTop)
{
    PathStage stage;
    stage.scene.addItem(&stage.item);
    std::vector<int> phases;
    for (int step = 0; step < 10; ++step) {
        stage.item.Animate();
        phases.push_back(stage.item.GetDashPhase());
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    EXPECT_EQ(stage.item.zValue(), std::numeric_limits<double>::max());
    // The outline paints in both directions without trouble at a zoom.
    stage.view.setTransform(QTransform::fromScale(3, 3));
    stage.item.SetBackwardDirection(true);
    EXPECT_FALSE(stage.view.viewport()->grab().isNull());
    stage.scene.removeItem(&stage.item);
}

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// A selection found on a photo is shown as one outline per contour, often many. Their animation steps
// ask for repaints and draw nothing there and then, and all outlines step together: one paint of the view
// per step, not one per outline (a paint of a large photo's outlines takes tens of milliseconds).
TEST(PathItemTest, ManyOutlinesStepTogetherInOnePaintEach)
{
    ViewStage stage;
    std::vector<std::unique_ptr<PathItem>> outlines;
    for (int k = 0; k < 30; ++k) {
        auto item = std::make_unique<PathItem>(stage.view, true);
        for (const QPoint& p : {QPoint(k, 0), QPoint(k + 50, 10), QPoint(k + 20, 100)})
            item->AddPoint(p);
        item->Close();
        stage.scene.addItem(item.get());
        outlines.push_back(std::move(item));
    }
    stage.view.show();
    PaintCounter counter;
    stage.view.viewport()->installEventFilter(&counter);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100)
        QCoreApplication::processEvents();

    counter.paints = 0;
    outlines.front()->Animate();
    EXPECT_EQ(counter.paints, 0) << "a step painted there and then";

    counter.paints = 0;
    const int phase = outlines.front()->GetDashPhase();
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int steps = (outlines.front()->GetDashPhase() - phase + 10) % 10;
    EXPECT_GT(counter.paints, 0);
    // Each step's paint, with room for the ones the system adds; one paint per outline and step before.
    EXPECT_LE(counter.paints, 12) << steps << " steps";
    // The first outline was stepped once by hand; the others are all at one phase.
    for (std::size_t k = 2; k < outlines.size(); ++k)
        EXPECT_EQ(outlines[k]->GetDashPhase(), outlines[1]->GetDashPhase());
    for (const auto& item : outlines)
        stage.scene.removeItem(item.get());
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
