// The editable outline: appending with automatic key points, closing, the walks to the neighbouring key
// points, dragging with straightened runs, deleting, trimming while drawing, replacing the points and
// the round trip through the document's lasso record.
#include "DrawingToolsTestSupport.h"
#include "LassoTestSupport.h"

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PointButtonItem.h>
#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <QSignalSpy>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using namespace Tirvane::Testing;
using namespace TirvaneDrawingTools::Testing;

// n points along a zigzag inside the 200 x 150 scene.
QPolygon Zigzag(int n)
{
    // Even points lie at y = 60 and odd ones at y = 20, with x growing by 6, so no three
    // neighbours are in line and a straightened run is easy to tell from an untouched one. The
    // longest outline used, 30 points, ends at x = 179.
    QPolygon points;
    for (int i = 0; i < n; ++i)
        points << QPoint(5 + i * 6, i % 2 ? 20 : 60);
    return points;
}

QString SubStyle(const LassoPolygon::Point& point)
{
    // Reads the style through the button, so it may be asked of key points alone; other points
    // have a null button.
    return point.button->widget()->property("SubStyle").toString();
}

TEST(LassoPolygonTest, AppendingAddsKeyPointsEverySeventhPointAndSkipsRepeats)
{
    ViewStage stage;
    IgnoringCallback callback;
    LassoPolygon polygon(stage.view, callback, false, QPolygon(), QPolygon());
    struct Step
    {
        QPoint point;
        bool force;
        int count;
        bool button;
    };
    // The steps build on one another. The first point is a key point, and the next automatic one
    // is seven points on, at (7, 0). The forced one at (8, 0) starts the count again, so the next
    // comes at (15, 0) and not at (14, 0). Repeating the last point leaves the count as it was.
    const Step steps[] = {
        {{0, 0}, false, 1, true},    {{0, 0}, false, 1, true},    {{1, 0}, false, 2, false},
        {{1, 0}, false, 2, false},   {{2, 0}, false, 3, false},   {{3, 0}, false, 4, false},
        {{4, 0}, false, 5, false},   {{5, 0}, false, 6, false},   {{6, 0}, false, 7, false},
        {{7, 0}, false, 8, true},    {{8, 0}, true, 9, true},     {{9, 0}, false, 10, false},
        {{10, 0}, false, 11, false}, {{11, 0}, false, 12, false}, {{12, 0}, false, 13, false},
        {{13, 0}, false, 14, false}, {{14, 0}, false, 15, false}, {{15, 0}, false, 16, true},
    };
    for (const Step& step : steps) {
        polygon.AddPoint(step.point, step.force);
        ASSERT_EQ(polygon.GetCount(), step.count) << step.point.x();
        EXPECT_EQ(!polygon.back().button.isNull(), step.button) << step.point.x();
    }
    // While the outline is open its buttons have the CUSTOM style; closing turns them to NORMAL,
    // which the next test checks.
    EXPECT_EQ(SubStyle(polygon.front()), "CUSTOM");
    EXPECT_FALSE(polygon.IsClosed());
}

TEST(LassoPolygonTest, ClosingDropsARepeatedEndEmitsOnceAndShowsNormalButtons)
{
    ViewStage stage;
    IgnoringCallback callback;
    LassoPolygon polygon(stage.view, callback, false, QPolygon(), QPolygon());
    // Connected before the points are appended, so the single signal counted below also shows that
    // appending emits none.
    QSignalSpy changed(&polygon, &LassoPolygon::changed);
    // The fourth point repeats the first, which closing has to drop to leave three. All are forced
    // to be key points, so the style loop finds a button on each.
    for (const QPoint& p : {QPoint(0, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 0)})
        polygon.AddPoint(p, true);
    polygon.Close();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(polygon.IsClosed());
    EXPECT_EQ(polygon.ToPolygon(false), QPolygon({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10)}));
    for (int i = 0; i < polygon.GetCount(); ++i)
        EXPECT_EQ(SubStyle(polygon.at(i)), "NORMAL");
    // (0,0), (10,0), (10,10) runs clockwise on screen: negative doubled area.
    EXPECT_TRUE(polygon.GetOrientation());
}

TEST(LassoPolygonTest, ToPolygonListsAllOrOnlyKeyPoints)
{
    ViewStage stage;
    IgnoringCallback callback;
    const auto polygon = OutlineWithKeys(stage.view, callback, Zigzag(6), {0, 2, 5});
    EXPECT_EQ(polygon->ToPolygon(false), Zigzag(6));
    const QPolygon zigzag = Zigzag(6);
    EXPECT_EQ(polygon->ToPolygon(true), QPolygon({zigzag[0], zigzag[2], zigzag[5]}));
    EXPECT_EQ(polygon->CountButtons(), 3);
}

TEST(LassoPolygonTest, WalksToNeighbouringKeyPointsStopAfterAThird)
{
    struct Case
    {
        int count;
        std::set<int> keys;
        int from;
        int next;
        int previous;
    };
    // A walk ends at the first key point or after a third of the points, rounded down. With 9
    // points and one key, 3 steps from 0 lead to 3 forwards and 6 backwards. With 20 points the
    // limit is 6, so from 7 it stops at 13 and 1, one short of the keys at 14 and 0. From 28 of 30
    // the walk wraps round to 0. With 2 points the limit is 0 and it stays where it is.
    const Case cases[] = {
        {9, {0}, 0, 3, 6},
        {20, {0, 7, 14}, 7, 13, 1},
        {30, {0, 7, 14, 21, 28}, 7, 14, 0},
        {30, {0, 7, 14, 21, 28}, 28, 0, 21},
        {2, {0, 1}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        ViewStage stage;
        IgnoringCallback callback;
        const auto polygon = OutlineWithKeys(stage.view, callback, Zigzag(c.count), c.keys);
        ASSERT_EQ(KeyIndices(*polygon), c.keys);
        EXPECT_EQ(polygon->GetNextButtonIndex(c.from), c.next) << c.count;
        EXPECT_EQ(polygon->GetPreviousButtonIndex(c.from), c.previous) << c.count;
    }
}

TEST(LassoPolygonTest, DraggingAKeyPointStraightensTheRunsToItsNeighbours)
{
    struct Case
    {
        int count;
        std::set<int> keys;
        int next;
        int previous;
    };
    // The ends of the straightened runs are the results of the two walks from point 7, so in the
    // 20-point case they are ordinary points and not key points.
    const Case cases[] = {
        {30, {0, 7, 14, 21, 28}, 14, 0},
        {20, {0, 7, 14}, 13, 1},
    };
    for (const Case& c : cases) {
        ViewStage stage;
        IgnoringCallback callback;
        const auto polygon = OutlineWithKeys(stage.view, callback, Zigzag(c.count), c.keys);
        const QPolygon before = polygon->ToPolygon(false);
        // The second argument is an offset, rounded to whole pixels: (2.4, 30.6) becomes (2, 31),
        // and point 7 goes from (47, 20) to (49, 51).
        polygon->MovePoint(7, QPointF(2.4, 30.6));
        const QPolygon after = polygon->ToPolygon(false);
        const QPoint moved = before[7] + QPoint(2, 31);
        EXPECT_EQ(after[7], moved);
        // The m points strictly between a and b must divide the line into m + 1 equal parts.
        // Between 7 and 14 there are 6, placed at sevenths of the way.
        auto onLine = [&](int a, int b) {
            const int m = b - a - 1;
            for (int k = 1; k <= m; ++k) {
                const QPointF expected =
                    QPointF(after[a]) + (QPointF(after[b]) - QPointF(after[a])) * double(k) / double(m + 1);
                EXPECT_EQ(after[a + k], expected.toPoint()) << c.count << " point " << a + k;
            }
        };
        onLine(7, c.next);
        onLine(c.previous, 7);
        // Points beyond both runs must not move, or a drag would spoil parts of the outline far
        // from the pointer.
        for (int i = 0; i < c.count; ++i) {
            if (i < c.previous || i > c.next) {
                EXPECT_EQ(after[i], before[i]) << c.count << " point " << i;
            }
        }
        // The button is a separate item and has to follow the point it belongs to.
        EXPECT_EQ(polygon->at(7).button->pos().toPoint(), polygon->GetBtnPos(7));
    }
}

TEST(LassoPolygonTest, DraggingPastTheSceneStopsOnItsLastRowOrColumn)
{
    ViewStage stage;
    IgnoringCallback callback;
    const auto polygon = OutlineWithKeys(stage.view, callback, Zigzag(10), {0, 3, 6});
    // The scene is 200 x 150, so its last pixel is (199, 149). The next offset counts from there,
    // and -900 goes past the opposite corner to (0, 0).
    polygon->MovePoint(3, QPointF(500, 500));
    EXPECT_EQ(polygon->at(3).pos, QPoint(199, 149));
    polygon->MovePoint(3, QPointF(-900, -900));
    EXPECT_EQ(polygon->at(3).pos, QPoint(0, 0));
}

TEST(LassoPolygonTest, FewerThanThreePointsAreNeverCollapsedByADrag)
{
    ViewStage stage;
    IgnoringCallback callback;
    const auto polygon = OutlineWithKeys(stage.view, callback,
                                         QPolygon(QVector<QPoint>{QPoint(10, 10), QPoint(40, 10)}), {0, 1});
    // With two points the walks go nowhere, so there is no run to straighten; the dragged point
    // moves and the other keeps its place.
    polygon->MovePoint(0, QPointF(0, 5));
    EXPECT_EQ(polygon->ToPolygon(false), QPolygon(QVector<QPoint>{QPoint(10, 15), QPoint(40, 10)}));
}

TEST(LassoPolygonTest, DeletingFromTheFirstPointRestartsAtAKeyPoint)
{
    ViewStage stage;
    IgnoringCallback callback;
    {
        const auto polygon = OutlineWithKeys(stage.view, callback, Zigzag(8), {0});
        QSignalSpy changed(polygon.get(), &LassoPolygon::changed);
        // Point 0 is the sole key point here. The eight points stay as they were, yet the change
        // is still announced once.
        polygon->DeletePoint(0, true);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(polygon->ToPolygon(false), Zigzag(8));
    }
    {
        const QPolygon zigzag = Zigzag(9);
        const auto polygon = OutlineWithKeys(stage.view, callback, zigzag, {0, 5});
        QSignalSpy changed(polygon.get(), &LassoPolygon::changed);
        // Removes points 0 to 2. The outline may not start at an ordinary point, so it is turned
        // to begin at the key point 5, and points 3 and 4 move to the end.
        polygon->DeletePoints(0, 3, true);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(polygon->ToPolygon(false),
                  QPolygon({zigzag[5], zigzag[6], zigzag[7], zigzag[8], zigzag[3], zigzag[4]}));
        EXPECT_TRUE(polygon->at(0).button);
        EXPECT_TRUE(polygon->IsClosed());
    }
    {
        // Every point goes: an empty outline is left, consistent for later appends.
        const auto polygon = OutlineWithKeys(stage.view, callback, Zigzag(5), {0, 2});
        polygon->DeletePoints(0, 5, false);
        EXPECT_TRUE(polygon->isEmpty());
        EXPECT_TRUE(polygon->GetPathItem()->IsEmpty());
        polygon->AddPoint(QPoint(3, 3), false);
        EXPECT_EQ(polygon->GetCount(), 1);
        // An unforced point gets a button here because it is the first one, so the count of points
        // since the last key must have started afresh.
        EXPECT_TRUE(polygon->front().button);
    }
}

TEST(LassoPolygonTest, ClosingALonePointLeavesAnEmptyOutline)
{
    ViewStage stage;
    IgnoringCallback callback;
    // The constructor closes an outline it is given points for. A single point encloses nothing,
    // so it is removed, and its path with it.
    LassoPolygon polygon(stage.view, callback, false, QPolygon({QPoint(7, 7)}), QPolygon());
    EXPECT_TRUE(polygon.isEmpty());
    EXPECT_TRUE(polygon.GetPathItem()->IsEmpty());
    EXPECT_TRUE(polygon.ToPolygon(false).isEmpty());
}

TEST(LassoPolygonTest, TrimmingDropsTailPointsBeyondTheCursorDistance)
{
    struct Case
    {
        int scale;  // coordinates multiplied, to reach past the 32-bit square range
        QPoint cursor;
        int remaining;
    };
    // Key point at (0,0), automatic points (10,0) ... (40,0).
    const Case cases[] = {
        {1, {25, 0}, 3},    {1, {45, 0}, 5},    {1, {0, 5}, 1},     {1, {0, 10}, 1},
        {1250, {25, 0}, 3}, {2500, {25, 0}, 3}, {2500, {45, 0}, 5},
    };
    for (const Case& c : cases) {
        ViewStage stage;
        IgnoringCallback callback;
        LassoPolygon polygon(stage.view, callback, false, QPolygon(), QPolygon());
        polygon.AddPoint(QPoint(0, 0), true);
        for (int x = 10; x <= 40; x += 10)
            polygon.AddPoint(QPoint(x * c.scale, 0), false);
        const QPoint last = polygon.RemoveExcessPoints(c.cursor * c.scale);
        EXPECT_EQ(polygon.GetCount(), c.remaining) << c.scale << " " << c.cursor.x();
        EXPECT_EQ(last, polygon.back().pos);
    }
    ViewStage stage;
    IgnoringCallback callback;
    const auto keyless = OutlineWithKeys(stage.view, callback, Zigzag(4), {});
    // With no key point there is nothing to measure from, so nothing is trimmed. An empty outline
    // has no last point to return and gives back the cursor instead.
    EXPECT_EQ(keyless->RemoveExcessPoints(QPoint(0, 0)), Zigzag(4).back());
    EXPECT_EQ(keyless->GetCount(), 4);
    LassoPolygon empty(stage.view, callback, false, QPolygon(), QPolygon());
    EXPECT_EQ(empty.RemoveExcessPoints(QPoint(3, 4)), QPoint(3, 4));
}

TEST(LassoPolygonTest, CorrectIgnoresReorderingAndKeepsKeyPoints)
{
    ViewStage stage;
    IgnoringCallback callback;
    const QPolygon square({QPoint(0, 0), QPoint(40, 0), QPoint(40, 40), QPoint(0, 40)});
    const auto polygon = OutlineWithKeys(stage.view, callback, square, {0, 2});
    EXPECT_FALSE(polygon->Correct(square, QPolygon()));
    // The same points in another order count as no change, and the outline keeps its own order
    // although the given one would cross itself.
    EXPECT_FALSE(polygon->Correct(QPolygon({square[2], square[0], square[3], square[1]}), QPolygon()));
    EXPECT_EQ(polygon->ToPolygon(false), square);
    QPolygon moved = square;
    moved[1] = QPoint(50, 0);
    // One point really differs, so the new list is taken over. The second argument names the new
    // key point, and the keys at 0 and 2 are kept along with it.
    EXPECT_TRUE(polygon->Correct(moved, QPolygon({QPoint(50, 0)})));
    EXPECT_EQ(polygon->ToPolygon(false), moved);
    EXPECT_EQ(KeyIndices(*polygon), (std::set<int>{0, 1, 2}));
}

TEST(LassoPolygonTest, InsertPointAndRecordRoundTrip)
{
    ViewStage stage;
    IgnoringCallback callback;
    const auto polygon = OutlineWithKeys(stage.view, callback, Zigzag(5), {0});
    // The position given is that of the existing point 2, so no point is added; that point just
    // becomes a key point. The insertion at 3 below is a new position and shifts the later points
    // by one.
    polygon->InsertPoint(2, Zigzag(5)[2]);
    EXPECT_EQ(polygon->GetCount(), 5);
    EXPECT_TRUE(polygon->at(2).button);
    polygon->InsertPoint(3, QPoint(100, 100));
    EXPECT_EQ(polygon->GetCount(), 6);
    EXPECT_EQ(polygon->at(3).pos, QPoint(100, 100));
    EXPECT_TRUE(polygon->at(3).button);

    polygon->SetMinus(true);
    const DovizIded::LassoInfoDetails::Lasso record = polygon->CreateOutputSettings();
    ASSERT_EQ(record.points.size(), 6u);
    EXPECT_TRUE(record.minus);
    EXPECT_EQ(record.points[3], DovizIded::LassoInfoDetails::Point(100, 100, true));
    EXPECT_EQ(record.points[1],
              DovizIded::LassoInfoDetails::Point(Zigzag(5)[1].x(), Zigzag(5)[1].y(), false));

    LassoPolygon copy(stage.view, callback, false, QPolygon(), QPolygon());
    QSignalSpy changed(&copy, &LassoPolygon::changed);
    copy.SetSettings(record);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(copy.isMinus());
    EXPECT_TRUE(copy.IsClosed());
    EXPECT_EQ(copy.CreateOutputSettings(), record);
    // Applying an equal record again must not emit changed, so the count stays at one.
    copy.SetSettings(record);
    EXPECT_EQ(changed.count(), 1);
}

TEST(LassoPolygonTest, ClearTakesItemsOffTheScene)
{
    ViewStage stage;
    IgnoringCallback callback;
    const auto polygon = OutlineWithKeys(stage.view, callback, Zigzag(8), {0, 4});
    // An outline with two key points accounts for three scene items, and after Clear one is left.
    EXPECT_EQ(stage.scene.items().size(), 3);
    polygon->Clear();
    EXPECT_TRUE(polygon->isEmpty());
    EXPECT_EQ(stage.scene.items().size(), 1);
    EXPECT_FALSE(polygon->IsClosed());
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
