// The outline item: one element a point, closing and opening, moving, inserting and deleting points of
// closed outlines, the dash animation and the stacking value.
#include "DrawingToolsTestSupport.h"

#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <limits>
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

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
