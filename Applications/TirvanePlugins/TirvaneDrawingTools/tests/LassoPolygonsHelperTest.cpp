// The lasso's outline set: when its listeners hear of changes (locked, switched off, from the outlines
// themselves), which outline and point a former selection is found again at, and the point buttons a
// rebuild takes over.
#include "DrawingToolsTestSupport.h"
#include "LassoTestSupport.h"

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygonsHelper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PointButtonItem.h>
#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <QSignalSpy>

#include <functional>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using namespace Tirvane::Testing;
using namespace TirvaneDrawingTools::Testing;

QPolygon Square(int x, int y, int size)
{
    return QPolygon({QPoint(x, y), QPoint(x + size, y), QPoint(x + size, y + size), QPoint(x, y + size)});
}

struct SetStage : ViewStage
{
    void AddSquares(int count)
    {
        for (int i = 0; i < count; ++i)
            set.Add(view, callback, false, Square(10 * i, 10 * i, 20), Square(10 * i, 10 * i, 20));
    }
    IgnoringCallback callback;
    LassoPolygonsHelper set;
};

TEST(LassoPolygonsHelperTest, NotificationsFollowLockingAndSwitching)
{
    struct Case
    {
        const char* name;
        std::function<void(SetStage&)> script;
        int emitted;
    };
    const Case cases[] = {
        {"clear of an empty set", [](SetStage& s) { s.set.Clear(true); }, 0},
        {"each change unlocked",
         [](SetStage& s) { s.AddSquares(2), s.set.Remove(0, true), s.set.Clear(true); }, 4},
        {"locked remove and three inserts, unlocked once",
         [](SetStage& s) {
             s.set.EnableNotifications(false), s.AddSquares(1), s.set.EnableNotifications(true);
             s.set.LockNotifications(true);
             s.set.Remove(0, true);
             for (int i = 0; i < 3; ++i)
                 s.set.Insert(i, s.view, s.callback, true, Square(5, 5, 30), QPolygon());
             s.set.LockNotifications(true);
             s.set.LockNotifications(false);
         },
         1},
        {"switched off, then on and notified",
         [](SetStage& s) {
             s.set.EnableNotifications(false);
             s.AddSquares(2);
             s.set.Remove(1, true);
             s.set.EnableNotifications(true);
             s.set.Notify();
             s.set.LockNotifications(false);
         },
         0},
        {"an outline's own change",
         [](SetStage& s) {
             s.set.EnableNotifications(false), s.AddSquares(1), s.set.EnableNotifications(true);
             s.set[0].MovePoint(0, QPointF(1, 1));
             s.set[0].DeletePoint(1, true);
         },
         1},
    };
    for (const Case& c : cases) {
        SetStage stage;
        QSignalSpy applied(&stage.set, &LassoPolygonsHelper::applyChanges);
        c.script(stage);
        EXPECT_EQ(applied.count(), c.emitted) << c.name;
    }
}

TEST(LassoPolygonsHelperTest, ClearTakesEveryOutlineOffTheScene)
{
    SetStage stage;
    stage.AddSquares(3);
    EXPECT_EQ(stage.set.Polygons().size(), 3u);
    stage.set.Clear(true);
    EXPECT_TRUE(stage.set.Polygons().empty());
    EXPECT_TRUE(stage.scene.items().isEmpty());
}

// A rebuild keeps the buttons of key points that stay where they are (the same items, still placed on
// their points), makes new ones where a key point is new, and takes the rest off the scene.
TEST(LassoPolygonsHelperTest, ARebuildTakesOverTheButtonsOfKeyPointsThatStay)
{
    SetStage stage;
    stage.set.Add(stage.view, stage.callback, false, Square(0, 0, 20), Square(0, 0, 20));
    const LassoPolygon& before = *stage.set.Polygons().front();
    ASSERT_EQ(before.CountButtons(), 4);
    const QSharedPointer<PointButtonItem> kept = before.at(1).button;     // on (20, 0)
    const QSharedPointer<PointButtonItem> dropped = before.at(3).button;  // on (0, 20)
    const QPointF placed = kept->pos();

    stage.set.ClearKeepingButtons();
    EXPECT_TRUE(stage.set.Polygons().empty());
    const QPolygon moved({QPoint(0, 0), QPoint(20, 0), QPoint(20, 20), QPoint(5, 25)});
    stage.set.Add(stage.view, stage.callback, false, moved, moved);
    stage.set.DropKeptButtons();

    const LassoPolygon& after = *stage.set.Polygons().front();
    ASSERT_EQ(after.CountButtons(), 4);
    EXPECT_EQ(after.at(1).button, kept);
    EXPECT_EQ(kept->pos(), placed);
    EXPECT_EQ(after.at(1).button->widget()->property("SubStyle").toString(), "NORMAL");
    EXPECT_NE(after.at(3).button, dropped);
    EXPECT_EQ(after.at(3).button->scene(), &stage.scene);
    EXPECT_EQ(dropped->scene(), nullptr);
    EXPECT_EQ(after.GetPathItem()->path().elementCount(), 5);  // four points and the closing line
    int buttonsOnScene = 0;
    for (QGraphicsItem* item : stage.scene.items())
        buttonsOnScene += dynamic_cast<PointButtonItem*>(item) ? 1 : 0;
    EXPECT_EQ(buttonsOnScene, 4);

    stage.set.Clear(true);
    EXPECT_TRUE(stage.scene.items().isEmpty());
}

// A merge that knows its outlines beforehand moves the buttons of points no outline keeps onto new key
// points instead of making new buttons; buttons of points that stay are still taken over where they are.
TEST(LassoPolygonsHelperTest, ARebuildPlacesSpareButtonsOnNewKeyPoints)
{
    SetStage stage;
    stage.set.Add(stage.view, stage.callback, false, Square(0, 0, 20), Square(0, 0, 20));
    const LassoPolygon& before = *stage.set.Polygons().front();
    ASSERT_EQ(before.CountButtons(), 4);
    const QSharedPointer<PointButtonItem> kept = before.at(1).button;   // on (20, 0)
    const QSharedPointer<PointButtonItem> spare = before.at(3).button;  // on (0, 20)
    const QPointF placed = kept->pos();
    PointButtonItem fresh(&stage.callback);
    stage.scene.addItem(&fresh);
    Helper::FixPositionBtn(QPointF(5, 25), &fresh);
    const QPointF newPlace = fresh.pos();
    stage.scene.removeItem(&fresh);

    stage.set.ClearKeepingButtons();
    // Two new points: one takes the spare button, the other needs a new one.
    const QPolygon moved({QPoint(0, 0), QPoint(20, 0), QPoint(20, 20), QPoint(5, 25), QPoint(0, 12)});
    stage.set.SpareKeptButtons({moved});
    stage.set.Add(stage.view, stage.callback, false, moved, moved);
    stage.set.DropKeptButtons();

    const LassoPolygon& after = *stage.set.Polygons().front();
    ASSERT_EQ(after.CountButtons(), 5);
    EXPECT_EQ(after.at(1).button, kept);
    EXPECT_EQ(kept->pos(), placed);
    EXPECT_EQ(after.at(3).button, spare);
    EXPECT_EQ(spare->pos(), newPlace);
    EXPECT_EQ(spare->scene(), &stage.scene);
    EXPECT_EQ(spare->widget()->property("SubStyle").toString(), "NORMAL");
    EXPECT_EQ(after.at(4).button->scene(), &stage.scene);
    int buttonsOnScene = 0;
    for (QGraphicsItem* item : stage.scene.items())
        buttonsOnScene += dynamic_cast<PointButtonItem*>(item) ? 1 : 0;
    EXPECT_EQ(buttonsOnScene, 5);

    // Nothing left to spare: the kept buttons not taken over leave the scene.
    stage.set.ClearKeepingButtons();
    stage.set.SpareKeptButtons({});
    stage.set.DropKeptButtons();
    EXPECT_EQ(spare->scene(), nullptr);
    EXPECT_EQ(kept->scene(), nullptr);
}

TEST(LassoPolygonsHelperTest, FindCurrentPointPrefersTheEarlierOutline)
{
    SetStage stage;
    EXPECT_EQ(stage.set.FindCurrentPoint(QPoint(0, 0)), std::make_pair(QSharedPointer<LassoPolygon>(), -1));
    stage.AddSquares(3);
    const auto& polygons = stage.set.Polygons();
    // (20, 20) is point 2 of the first square and point 0 of the third; (30, 30) only on the second.
    EXPECT_EQ(stage.set.FindCurrentPoint(QPoint(20, 20)), std::make_pair(polygons[0], 2));
    EXPECT_EQ(stage.set.FindCurrentPoint(QPoint(30, 30)), std::make_pair(polygons[1], 2));
    EXPECT_EQ(stage.set.FindCurrentPoint(QPoint(99, 99)), std::make_pair(polygons[2], 3));
}

TEST(LassoPolygonsHelperTest, FindIfAndForEach)
{
    SetStage stage;
    EXPECT_NO_THROW(stage.set.ForEach({}));
    stage.AddSquares(3);
    EXPECT_THROW(stage.set.ForEach({}), std::bad_function_call);
    const auto it = stage.set.FindIf([](const LassoPolygon& p) { return p.front().pos == QPoint(10, 10); });
    EXPECT_EQ(it - stage.set.Polygons().begin(), 1);
    int visited = 0;
    stage.set.ForEach([&visited](LassoPolygon&) { ++visited; });
    EXPECT_EQ(visited, 3);
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
