// The right-click copy helper, the freehand and polygonal lassos handing their outline to the painter,
// the closing circle, keys, cancelling, cursors, a document reset and failing painter calls.
#include "BusProbe.h"
#include "DrawingToolsTestSupport.h"

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseLasso.h>
#include <TirvaneDrawingTools/DrawingTools/DrawingToolBasePolygon.h>
#include <TirvaneDrawingTools/DrawingTools/DrawingToolEventer.h>
#include <TirvaneDrawingTools/DrawingTools/DrawingToolLassoPolygonImplT.h>

#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <QCursor>
#include <QKeyEvent>

#include <algorithm>
#include <cstring>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using namespace Testing;
using Calls = std::vector<std::string>;
using Lasso = DrawingToolLassoPolygonImplT<DrawingToolBaseLasso>;
using Polygon = DrawingToolLassoPolygonImplT<DrawingToolBasePolygon>;

// A 20 x 10 mask: value 7 at (4, 3), 255 at (5, 3), 0 elsewhere.
SP<Proc::IDataVideo> SmallMask()
{
    Conf::FrameInfo info;
    info.width = 20;
    info.height = 10;
    SP<Proc::IDataVideo> mask =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
    // GRAY8 takes one byte a pixel, so 20 bytes clear a row. Each row is addressed through the
    // plane, since rows need not follow each other without padding, and cleared before the two
    // selected pixels are written.
    const Proc::Plane plane = mask->GetPlane(0);
    for (std::uint32_t y = 0; y < 10; ++y)
        std::memset(plane.GetOffsetPtr(0, y), 0, 20);
    *plane.GetOffsetPtr(4, 3) = 7;
    *plane.GetOffsetPtr(5, 3) = 255;
    return mask;
}

TEST(DrawingToolEventerTest, ARightPressOnASelectedPixelEnablesCopy)
{
    StartRuntime();
    // Valid pixels run from 0 to 19 across and 0 to 9 down, so x = 20 and y = 10 are the first
    // ones outside. Both 7 and 255 give 2: a pixel counts as selected when it is not zero. A left
    // press reports nothing at all, not even 0.
    struct Case
    {
        const char* name;
        bool withMask;
        QPointF at;
        Qt::MouseButton button;
        std::vector<int> emitted;
    } const cases[] = {
        {"no selection", false, QPointF(4, 3), Qt::RightButton, {0}},
        {"left of the picture", true, QPointF(-3, 3), Qt::RightButton, {0}},
        {"above the picture", true, QPointF(4, -2), Qt::RightButton, {0}},
        {"beyond the right edge", true, QPointF(20, 3), Qt::RightButton, {0}},
        {"beyond the bottom edge", true, QPointF(4, 10), Qt::RightButton, {0}},
        {"an unselected pixel", true, QPointF(6, 3), Qt::RightButton, {0}},
        {"a pixel of value 7", true, QPointF(4, 3), Qt::RightButton, {2}},
        {"a pixel of value 255", true, QPointF(5, 3), Qt::RightButton, {2}},
        {"a left press", true, QPointF(5, 3), Qt::LeftButton, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At zoom 10 a mask pixel covers ten view pixels, so rounding to the view cannot lead to a
        // neighbouring pixel.
        ViewStage stage(QRectF(0, 0, 20, 10), 10.0);
        BusProbe window;
        SP<RecordingDrawer> drawer(new RecordingDrawer());
        drawer->mask = c.withMask ? SmallMask() : nullptr;
        {
            // The inner scope ends the eventer while the probe still listens. What the press
            // reported is cleared first, so the single 0 checked after the scope comes from the
            // eventer's destruction.
            DrawingToolEventer eventer;
            QMouseEvent press = Mouse(QEvent::MouseButtonPress, stage.At(c.at), c.button, c.button);
            eventer.HandleMousePressEvent(stage.view, *drawer, &press);
            EXPECT_EQ(window.clickedInside, c.emitted);
            window.clickedInside.clear();
        }
        EXPECT_EQ(window.clickedInside, std::vector<int>{0});
    }
}

template <class Tool>
struct LassoStage : ViewStage
{
    // Works the tool through its handlers, without Qt's event delivery, so the tests see whether
    // each event was taken. Members are destroyed in reverse order: the tool goes first, while its
    // drawer, the probe and the view still exist.
    explicit LassoStage(double scale = 1.0) : ViewStage(QRectF(0, 0, 400, 300), scale, QSize(400, 300))
    {
        StartRuntime();
        drawer = new RecordingDrawer();
        tool = SP<Tool>(new Tool(view, drawer));
    }
    bool Press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event = Mouse(QEvent::MouseButtonPress, At(at), button, button);
        return tool->HandleMousePressEvent(&event);
    }
    bool Move(const QPointF& at)
    {
        // Reports no held button, which is how a freehand outline follows the pointer between
        // clicks. A drag needs an event of its own with the left button in the last argument.
        QMouseEvent event = Mouse(QEvent::MouseMove, At(at), Qt::NoButton, Qt::NoButton);
        return tool->HandleMouseMoveEvent(&event);
    }
    bool Release(const QPointF& at)
    {
        QMouseEvent event = Mouse(QEvent::MouseButtonRelease, At(at), Qt::LeftButton, Qt::NoButton);
        return tool->HandleMouseReleaseEvent(&event);
    }
    bool Key(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        return tool->HandleKeyPressEvent(&event);
    }
    // One while an outline is open, none once it has been finished, cancelled or dropped.
    int OutlineItems() const
    {
        int count = 0;
        for (QGraphicsItem* item : scene.items())
            count += dynamic_cast<PathItem*>(item) ? 1 : 0;
        return count;
    }

    BusProbe window;
    SP<RecordingDrawer> drawer;
    SP<Tool> tool;
};

TEST(LassoTest, TheOutlineFollowsThePointerWithoutAButtonUntilItComesBack)
{
    LassoStage<Lasso> stage;
    // The right press is taken but starts nothing.
    EXPECT_TRUE(stage.Press(QPointF(100, 100), Qt::RightButton));
    EXPECT_TRUE(stage.tool->IsIdle());
    EXPECT_TRUE(stage.Press(QPointF(100, 100)));
    EXPECT_TRUE(stage.Release(QPointF(100, 100)));
    EXPECT_FALSE(stage.tool->IsIdle());
    EXPECT_EQ(stage.OutlineItems(), 1);
    stage.Move(QPointF(110, 100));
    stage.Move(QPointF(119, 100));  // 19 view pixels away: the circle stays hidden
    EXPECT_FALSE(stage.tool->GetFinishArea().IsShown());
    // Only 5 pixels from the start, yet the outline goes on, because the circle has not been shown
    // so far. Without this condition the first short moves would finish every outline.
    stage.Move(QPointF(105, 100));
    EXPECT_FALSE(stage.tool->IsIdle());
    stage.Move(QPointF(120, 100));  // 20 away: the circle shows
    EXPECT_TRUE(stage.tool->GetFinishArea().IsShown());
    // About 20.6 pixels from the start, so the next point, about 7.2 away, is a return into the
    // circle.
    stage.Move(QPointF(118, 110));
    stage.Move(QPointF(106, 104));  // back within 20: finished
    EXPECT_TRUE(stage.tool->IsIdle());
    EXPECT_EQ(stage.OutlineItems(), 0);
    // The returning point (106, 104) is still painted; the stop then carries the start point, so
    // the outline closes exactly where it began.
    EXPECT_EQ(stage.drawer->calls,
              (Calls{"PaintStart(100,100)", "Paint(110,100)", "Paint(119,100)", "Paint(105,100)",
                     "Paint(120,100)", "Paint(118,110)", "Paint(106,104)", "PaintStop(100,100,false)"}));
}

// Drawn with the button held, the outline closes where the button is let go, however far from its start;
// a click, a drag of too few points or another button leaves it open.
TEST(LassoTest, LettingGoOfADragClosesTheOutlineToItsStart)
{
    // Three points including the start are needed to close. A drag of one move has two, so letting
    // go leaves it open. The second case ends about 14 pixels from the start, inside the circle.
    struct Case
    {
        const char* name;
        std::vector<QPointF> dragged;  // moves with the left button held
        Qt::MouseButton released;
        bool closed;
    } const cases[] = {
        {"a drag away from the start", {{150, 100}, {150, 160}, {90, 170}}, Qt::LeftButton, true},
        {"a drag that ends inside the circle", {{200, 100}, {200, 200}, {110, 110}}, Qt::LeftButton, true},
        {"a drag of one point", {{150, 100}}, Qt::LeftButton, false},
        {"the right button let go", {{150, 100}, {150, 160}, {90, 170}}, Qt::RightButton, false},
        {"a click", {}, Qt::LeftButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LassoStage<Lasso> stage;
        stage.Press(QPointF(100, 100));
        for (const QPointF& point : c.dragged) {
            // Built here because the stage's Move reports no held button and would not count as a
            // drag.
            QMouseEvent move = Mouse(QEvent::MouseMove, stage.At(point), Qt::NoButton, Qt::LeftButton);
            stage.tool->HandleMouseMoveEvent(&move);
        }
        const QPointF end = c.dragged.empty() ? QPointF(100, 100) : c.dragged.back();
        QMouseEvent release = Mouse(QEvent::MouseButtonRelease, stage.At(end), c.released, Qt::NoButton);
        EXPECT_TRUE(stage.tool->HandleMouseReleaseEvent(&release));
        EXPECT_EQ(stage.tool->IsIdle(), c.closed);
        // Checks both directions: a closed outline has the stop as its last call, an open one must
        // not have sent it.
        EXPECT_EQ(stage.drawer->calls.back() == "PaintStop(100,100,false)", c.closed);
        EXPECT_EQ(stage.OutlineItems(), c.closed ? 0 : 1);
        if (c.closed)
            continue;
        // An open outline still follows the pointer and closes at its start.
        stage.Move(QPointF(130, 130));
        stage.Move(QPointF(103, 103));
        EXPECT_TRUE(stage.tool->IsIdle());
        EXPECT_EQ(stage.drawer->calls.back(), "PaintStop(100,100,false)");
    }
}

TEST(LassoTest, AtZoomTwoTheCircleIsTenScenePixels)
{
    // The distance is measured in view pixels, so at zoom 2 the limit of 20 is reached after 10
    // scene pixels. The last move, to 104, lies 8 view pixels from the start and finishes.
    LassoStage<Lasso> stage(2.0);
    stage.Press(QPointF(100, 100));
    stage.Move(QPointF(109, 100));  // 18 view pixels
    EXPECT_FALSE(stage.tool->GetFinishArea().IsShown());
    stage.Move(QPointF(110, 100));  // 20 view pixels
    EXPECT_TRUE(stage.tool->GetFinishArea().IsShown());
    stage.Move(QPointF(104, 100));
    EXPECT_TRUE(stage.tool->IsIdle());
}

TEST(LassoTest, ReturnFinishesOnlyAnOutlineOfThreePoints)
{
    LassoStage<Lasso> stage;
    EXPECT_FALSE(stage.Key(Qt::Key_Return));  // idle
    stage.Press(QPointF(50, 50));
    stage.Move(QPointF(60, 50));
    // With two points the key is taken, so it goes no further, but the outline stays open. Escape
    // is left untaken and does not cancel either. The moves here stay within 20 pixels of the
    // start, so the circle plays no part.
    EXPECT_TRUE(stage.Key(Qt::Key_Return));
    EXPECT_FALSE(stage.tool->IsIdle());
    EXPECT_FALSE(stage.Key(Qt::Key_Escape));
    stage.Move(QPointF(60, 60));
    EXPECT_TRUE(stage.Key(Qt::Key_Enter));
    EXPECT_TRUE(stage.tool->IsIdle());
    EXPECT_EQ(stage.drawer->calls.back(), "PaintStop(50,50,false)");
}

TEST(PolygonTest, ClicksAddVerticesAndReturnAddsOneAtTheCursor)
{
    LassoStage<Polygon> stage;
    stage.Press(QPointF(50, 50));
    stage.Move(QPointF(80, 50));
    ASSERT_NE(stage.tool->GetCurrentPath(), nullptr);
    // The start and the pointer's end of the band. Moves shift this end without a painter call;
    // vertices are painted when they are clicked.
    EXPECT_EQ(stage.tool->GetCurrentPath()->path().elementCount(), 2);  // the rubber band
    stage.Press(QPointF(80, 50));
    stage.Move(QPointF(80, 90));
    QCursor::setPos(stage.view.viewport()->mapToGlobal(stage.At(QPointF(80, 90))));
    // Reads back where the cursor really is, since a platform need not honour setPos. Return takes
    // its vertex from the cursor and not from the last move event, and this vertex is the third
    // that finishing needs.
    const QPoint cursor = stage.view.mapFromGlobal(QCursor::pos());
    const QPointF expected = stage.view.mapToScene(cursor);
    EXPECT_TRUE(stage.Key(Qt::Key_Return));
    EXPECT_TRUE(stage.tool->IsIdle());
    EXPECT_EQ(stage.drawer->calls, (Calls{"PaintStart(50,50)", "Paint(80,50)",
                                          "Paint(" + std::to_string(qRound(expected.x())) + "," +
                                              std::to_string(qRound(expected.y())) + ")",
                                          "PaintStop(50,50,false)"}));
}

TEST(PolygonTest, ADoubleClickFinishesAndTheFirstVertexCloses)
{
    LassoStage<Polygon> stage;
    QMouseEvent idleDouble =
        Mouse(QEvent::MouseButtonDblClick, stage.At(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton);
    // With no outline open the double click is taken but paints nothing.
    EXPECT_TRUE(stage.tool->HandleMouseDoubleClickEvent(&idleDouble));
    EXPECT_TRUE(stage.drawer->calls.empty());
    stage.Press(QPointF(50, 50));
    stage.Press(QPointF(90, 50));
    QMouseEvent doubleClick =
        Mouse(QEvent::MouseButtonDblClick, stage.At(QPointF(90, 90)), Qt::LeftButton, Qt::LeftButton);
    // Adds a vertex at its own position before closing, hence the Paint(90,90) ahead of the stop.
    EXPECT_TRUE(stage.tool->HandleMouseDoubleClickEvent(&doubleClick));
    EXPECT_TRUE(stage.tool->IsIdle());
    EXPECT_EQ(stage.drawer->calls,
              (Calls{"PaintStart(50,50)", "Paint(90,50)", "Paint(90,90)", "PaintStop(50,50,false)"}));

    stage.drawer->calls.clear();
    stage.Press(QPointF(50, 50));
    stage.Press(QPointF(90, 50));
    // (55, 55) is about 7 pixels from the first vertex, but two vertices do not make an area. With
    // the third it can be completed there, though not at (90, 90), about 57 pixels away.
    EXPECT_FALSE(stage.tool->CanBeCompleted(QPointF(55, 55)));
    stage.Press(QPointF(90, 90));
    EXPECT_TRUE(stage.tool->CanBeCompleted(QPointF(55, 55)));
    EXPECT_FALSE(stage.tool->CanBeCompleted(QPointF(90, 90)));
    stage.Move(QPointF(90, 95));
    // Coming back to the first vertex is enough to finish; no press is needed.
    stage.Move(QPointF(52, 52));
    EXPECT_TRUE(stage.tool->IsIdle());
    EXPECT_EQ(stage.drawer->calls.back(), "PaintStop(50,50,false)");
}

class CleanupCounting : public Lasso
{
public:
    using Lasso::Lasso;
    // Counts the call and passes it on, so the outline is still really removed.
    void Cleanup() override
    {
        ++cleanups;
        Lasso::Cleanup();
    }
    int cleanups = 0;
};

TEST(LassoTest, CancellingSendsTheStopPointAndCallsTheSubclassCleanup)
{
    LassoStage<CleanupCounting> stage;
    stage.Press(QPointF(50, 50));
    stage.Move(QPointF(70, 50));
    // A cancelled outline ends with the stop point (-1, -1) in place of its start, which lets the
    // painter tell it from a finished one.
    stage.tool->cancelDrawing();
    EXPECT_EQ(stage.drawer->calls.back(), "PaintStop(-1,-1,false)");
    EXPECT_EQ(stage.tool->cleanups, 1);
    EXPECT_TRUE(stage.tool->IsIdle());
    EXPECT_TRUE(stage.tool->Points().isEmpty());
    EXPECT_EQ(stage.OutlineItems(), 0);
}

TEST(LassoTest, ADocumentResetEndsTheOutlineWithoutAPainterCall)
{
    LassoStage<Lasso> stage;
    stage.Press(QPointF(50, 50));
    stage.Move(QPointF(70, 50));
    const std::size_t calls = stage.drawer->calls.size();
    // Drops the outline without any painter call, not even the cancelling stop. The tool stays
    // usable: a move is taken without effect, and the next press starts a new outline.
    stage.tool->HandleResetWorkspaceController();
    EXPECT_EQ(stage.drawer->calls.size(), calls);
    EXPECT_EQ(stage.OutlineItems(), 0);
    EXPECT_TRUE(stage.tool->IsIdle());
    EXPECT_TRUE(stage.Move(QPointF(80, 50)));
    EXPECT_EQ(stage.drawer->calls.size(), calls);
    stage.Press(QPointF(10, 10));
    EXPECT_EQ(stage.drawer->calls.back(), "PaintStart(10,10)");
}

TEST(LassoTest, AFailingPainterCallEndsTheOutlineOnce)
{
    // The failing call is itself recorded. A failed start has nothing to stop, so no stop follows.
    // A failed Paint or a failed finishing stop is followed by a cancelling stop at (-1, -1). The
    // later moves and the key then find the tool idle and add no calls.
    struct Case
    {
        const char* failing;
        Calls calls;
    } const cases[] = {
        {"PaintStart", {"PaintStart(50,50)"}},
        {"Paint", {"PaintStart(50,50)", "Paint(80,50)", "PaintStop(-1,-1,false)"}},
        {"PaintStop",
         {"PaintStart(50,50)", "Paint(80,50)", "Paint(80,80)", "PaintStop(50,50,false)",
          "PaintStop(-1,-1,false)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        LassoStage<CleanupCounting> stage;
        stage.drawer->throwOn = c.failing;
        stage.Press(QPointF(50, 50));
        stage.Move(QPointF(80, 50));
        stage.Move(QPointF(80, 80));
        // Return ends the outline of the last case; after a failure nothing is left to end.
        stage.Key(Qt::Key_Return);
        EXPECT_EQ(stage.drawer->calls, c.calls);
        EXPECT_TRUE(stage.tool->IsIdle());
        EXPECT_EQ(stage.OutlineItems(), 0);
        // However many calls follow, the failure reaches the window once.
        EXPECT_EQ(stage.window.thrown,
                  std::vector<std::string>{std::string(c.failing) + " failed on purpose"});
    }
}

TEST(LassoFinishAreaTest, PulsesBetween33And103InStepsOfFive)
{
    ViewStage stage;
    LassoFinishArea area(stage.view);
    EXPECT_EQ(area.GetAlpha(), 38);
    // The direction is shared by every finish area of the process: find the rising 38 first.
    int previous = area.GetAlpha();
    // A 38 that was preceded by 33 is on its way up. A full cycle has 28 steps, so 40 are enough
    // to meet it from any starting direction. The first pass always pulses, because previous
    // starts at 38.
    for (int step = 0; step < 40 && !(previous == 33 && area.GetAlpha() == 38); ++step) {
        previous = area.GetAlpha();
        area.Pulse();
        EXPECT_EQ(std::abs(area.GetAlpha() - previous), 5);
    }
    ASSERT_EQ(area.GetAlpha(), 38);
    std::vector<int> cycle;
    // One whole cycle: 13 values from 43 up to 103, 14 from 98 down to 33, and the 38 it started
    // from make 28.
    for (int step = 0; step < 28; ++step) {
        area.Pulse();
        cycle.push_back(area.GetAlpha());
    }
    std::vector<int> expected;
    for (int alpha = 43; alpha <= 103; alpha += 5)
        expected.push_back(alpha);
    for (int alpha = 98; alpha >= 33; alpha -= 5)
        expected.push_back(alpha);
    expected.push_back(38);
    EXPECT_EQ(cycle, expected);
}

class PlacedLasso : public DrawingToolBaseLasso
{
public:
    using DrawingToolBaseLasso::DrawingToolBaseLasso;
    // The point handlers do nothing, as this tool serves only to let a test choose the area code
    // the cursor depends on.
    void HandlePointFirst(const QPoint&) override {}
    void HandlePoint(const QPoint&) override {}
    void HandlePointLast(const QPoint&) override {}
    int GetAreaPlace() const override { return place; }
    int place = 8;
};

TEST(LassoTest, TheAreaCodeChoosesTheCursor)
{
    LassoStage<PlacedLasso> stage;
    const QPixmap lasso(DrawingToolBaseLasso::CURSOR);
    const QPixmap move(QStringLiteral(":/TirvaneUtil/Cursors/move.png"));
    // The pictures come from Qt resources. A null pixmap would make the comparisons below
    // meaningless, so the test stops here if one is absent.
    ASSERT_FALSE(lasso.isNull());
    ASSERT_FALSE(move.isNull());
    // Codes 8 and -2 give the lasso picture and -1 the move picture, while 0 and 3 give the plain
    // arrow.
    struct Case
    {
        int place;
        Qt::CursorShape shape;
        qint64 pixmap;
    } const cases[] = {{8, Qt::BitmapCursor, lasso.cacheKey()},
                       {-2, Qt::BitmapCursor, lasso.cacheKey()},
                       {-1, Qt::BitmapCursor, move.cacheKey()},
                       {0, Qt::ArrowCursor, 0},
                       {3, Qt::ArrowCursor, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        stage.tool->place = c.place;
        stage.tool->updateCursor();
        const QCursor cursor = stage.view.viewport()->cursor();
        EXPECT_EQ(cursor.shape(), c.shape);
        if (c.shape == Qt::BitmapCursor) {
            EXPECT_EQ(cursor.hotSpot(), QPoint(1, 1));
            EXPECT_EQ(cursor.pixmap().size(), (c.place == -1 ? move : lasso).size());
        }
    }
    EXPECT_FALSE(QPixmap(DrawingToolBasePolygon::CURSOR).isNull());
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
