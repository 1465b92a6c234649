// The rectangle, lasso and polygon selection tools on a real document: what they tell the Edit menu and
// the right click, moving the selection by drag and by arrow keys within the image, and copy, cut and
// delete over the bus.
#include "CopyPasteTestSupport.h"

#include <TirvaneCopyPaste/DrawingTools/DrawingToolLasso.h>
#include <TirvaneCopyPaste/DrawingTools/DrawingToolPolygon.h>
#include <TirvaneCopyPaste/DrawingTools/DrawingToolRectangle.h>

#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <QGraphicsScene>
#include <QKeyEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;
// The one value these tests expect both from the Edit menu channel and from a right click inside a
// selection; the counterpart, without a selection or during a drag, is 0.
constexpr int ENABLED = 14;

// A lasso whose selection a test sets as a finished outline would.
class OpenLasso : public DrawingToolLasso
{
public:
    using DrawingToolLasso::DrawingToolLasso;
    // Takes the place of drawing an outline with the mouse. The contours are set before
    // ProcessSelection runs; a test that counts later messages clears the bus lists after this
    // call.
    void Select(const SP<DovizIded::IMaskContours>& contours)
    {
        SetContours(contours);
        ProcessSelection();
    }
};

class SelectionToolsTest : public CopyPasteDocument
{
protected:
    // A rectangle dragged over the image from one scene point to another.
    void DragRectangle(DrawingToolRectangle& tool, QPointF from, QPointF to)
    {
        // Press, four moves and a release, each move a quarter of the way further. From (20, 10)
        // to (60, 40) the moves land on (30, 17.5), (40, 25), (50, 32.5) and (60, 40), so the
        // release comes where the last move already was.
        QMouseEvent press = Mouse(QEvent::MouseButtonPress, from);
        tool.HandleMousePressEvent(&press);
        for (int step = 1; step <= 4; ++step) {
            QMouseEvent move = Mouse(QEvent::MouseMove, from + (to - from) * step / 4.0);
            tool.HandleMouseMoveEvent(&move);
        }
        QMouseEvent release = Mouse(QEvent::MouseButtonRelease, to);
        tool.HandleMouseReleaseEvent(&release);
    }

    // The outline items on the scene.
    int OutlineItems() const
    {
        int count = 0;
        // The cast gives null for items of other classes on the scene, which therefore add 0 to
        // the count.
        for (QGraphicsItem* item : View().scene()->items())
            count += dynamic_cast<TirvaneDrawingTools::PathItem*>(item) != nullptr;
        return count;
    }

    // Sends a right press to the tool and returns the last value reported for it. The probe lives
    // only as long as the call, so earlier clicks don't count, and -1 keeps "nothing reported"
    // apart from a reported 0.
    int RightClick(DrawingToolCopyEventer& eventer, IDrawingTool& tool, QPointF at)
    {
        Testing::BusProbe window;
        QMouseEvent press = Mouse(QEvent::MouseButtonPress, at, Qt::RightButton);
        EXPECT_TRUE(tool.HandleMousePressEvent(&press));
        (void)eventer;
        return window.clickedInside.empty() ? -1 : window.clickedInside.back();
    }

    // Being a fixture member, the probe outlives tools made in a test body and still hears what
    // they send while being destroyed.
    CopyPasteProbe bus;
};

// Follows one tool through its whole life: select, right click, select again, clear, destroy. The
// steps build on each other, so their order matters.
TEST_F(SelectionToolsTest, ARectangleSelectsItsPixelsAndEnablesTheEditActions)
{
    SP<IDrawingTool> made = DrawingToolRectangle::Create(View(), Drawer());
    auto& tool = dynamic_cast<DrawingToolRectangle&>(*made);
    DragRectangle(tool, QPointF(20, 10), QPointF(60, 40));
    ASSERT_TRUE(tool.GetContours());
    EXPECT_EQ(bus.copyEnabled.back(), ENABLED);
    // QRect's right() and bottom() are the last pixels inside, so the four checks below probe both
    // sides of the border: the corner pixels belong to the selection, one further right or down
    // doesn't.
    const QRect selected = tool.GetSelectionRect();
    // The drawer got (left, right + 1, top, bottom + 1): the rectangle's pixels, no more.
    EXPECT_TRUE(tool.GetContours()->Contains(selected.left(), selected.top()));
    EXPECT_TRUE(tool.GetContours()->Contains(selected.right(), selected.bottom()));
    EXPECT_FALSE(tool.GetContours()->Contains(selected.right() + 1, selected.top()));
    EXPECT_FALSE(tool.GetContours()->Contains(selected.left(), selected.bottom() + 1));
    // The whole drag, with its four moves, counts as one use of the tool. ASSERT stops the test
    // here if the list is empty, before element 0 is read.
    ASSERT_EQ(bus.tracked.size(), 1u);
    EXPECT_EQ(bus.tracked[0].first, Statistics::NAME_SELECTON_TOOL_APPLIED);
    EXPECT_EQ(bus.tracked[0].second.at(Statistics::KEY_TOOL_TYPE), Statistics::VAL_SELECTON_TOOL_TYPE_FRAME);

    // Right clicks: inside 14, outside 0.
    EXPECT_EQ(RightClick(tool, tool, QPointF(40, 25)), ENABLED);
    EXPECT_EQ(RightClick(tool, tool, QPointF(150, 80)), 0);

    // A second rectangle replaces the first one's outline items.
    DragRectangle(tool, QPointF(100, 50), QPointF(150, 90));
    EXPECT_EQ(OutlineItems(), 1);
    DragRectangle(tool, QPointF(120, 10), QPointF(180, 30));
    EXPECT_EQ(OutlineItems(), 1);

    // A click outside without a drag clears the selection and its outline.
    QMouseEvent press = Mouse(QEvent::MouseButtonPress, QPointF(10, 90));
    // Press and release at the same point with no move between them, outside the last rectangle
    // (120 to 180 across, 10 to 30 down).
    tool.HandleMousePressEvent(&press);
    QMouseEvent release = Mouse(QEvent::MouseButtonRelease, QPointF(10, 90));
    tool.HandleMouseReleaseEvent(&release);
    EXPECT_FALSE(tool.GetContours());
    EXPECT_EQ(bus.copyEnabled.back(), 0);
    EXPECT_EQ(OutlineItems(), 0);
    EXPECT_EQ(RightClick(tool, tool, QPointF(10, 90)), 0);

    // Emptied first, so that the single 0 expected below can only come from the tool's
    // destruction. The reference tool must not be used after the reset.
    bus.copyEnabled.clear();
    made.reset();
    EXPECT_EQ(bus.copyEnabled, std::vector<int>{0});
}

TEST_F(SelectionToolsTest, CopyCutAndDeleteOverTheBus)
{
    // One row per menu action: whether an image reaches the clipboard, whether the pixels are
    // removed, and which action name is reported, null for none. Cut is the only row that does
    // both.
    struct Case
    {
        const char* name;
        MenuActionType action;
        bool clipboard;
        bool cut;
        const std::string* tracked;
    } const cases[] = {
        {"paste", MenuActionType::Paste, false, false, nullptr},
        {"copy", MenuActionType::Copy, true, false, &Statistics::VAL_COPYPASTE_ACTION_NAME_COPY},
        {"cut", MenuActionType::Cut, true, true, &Statistics::VAL_COPYPASTE_ACTION_NAME_CUT},
        {"delete", MenuActionType::Remove, false, true, &Statistics::VAL_COPYPASTE_ACTION_NAME_DELETE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round has its own tool, gone at the end of the round, so one action is never
        // answered by the tool of an earlier case.
        SP<IDrawingTool> made = DrawingToolRectangle::Create(View(), Drawer());
        auto& tool = dynamic_cast<DrawingToolRectangle&>(*made);
        DragRectangle(tool, QPointF(20, 10), QPointF(60, 40));
        const QRect selected = tool.GetSelectionRect();
        const unsigned steps = Drawer()->GetStepCount();
        const QColor before = ImagePixel(30, 20);
        // The drag above has already sent messages of its own; clearing the lists here leaves only
        // those of the menu action.
        bus.clipboard.clear();
        bus.tracked.clear();
        bus.copyEnabled.clear();

        // The results are checked straight after this with no event loop in between, so the tool
        // has to finish the action within the emit.
        emit bus.editMenuActionTriggered(c.action);

        ASSERT_EQ(bus.clipboard.size(), c.clipboard ? 1u : 0u);
        if (c.clipboard) {
            EXPECT_EQ(int(bus.clipboard[0]->GetFrameInfo()->width), selected.width());
            EXPECT_EQ(int(bus.clipboard[0]->GetFrameInfo()->height), selected.height());
        }
        // Cut and delete add exactly one undo step; copy and paste leave the history alone.
        EXPECT_EQ(Drawer()->GetStepCount(), steps + (c.cut ? 1u : 0u));
        // (30, 20) lies inside the dragged rectangle and turns transparent when cut, while (100,
        // 60) lies outside and must stay opaque.
        EXPECT_EQ(ImagePixel(30, 20).alpha(), c.cut ? 0 : 255);
        EXPECT_EQ(ImagePixel(100, 60).alpha(), 255);
        EXPECT_EQ(bool(tool.GetContours()), !c.cut);
        if (c.cut) {
            EXPECT_EQ(bus.copyEnabled.back(), 0);
        }
        EXPECT_EQ(bus.Tracked(Statistics::NAME_COPYPASTE_APPLIED, c.tracked ? *c.tracked : std::string()),
                  c.tracked ? 1 : 0);
        if (c.cut) {
            // Besides checking that one undo restores the pixel, this gives the next case an
            // opaque image; otherwise delete would find the pixel already transparent after cut.
            document->document->GetUndoEngine()->Undo();
            EXPECT_EQ(ImagePixel(30, 20), before);
        }
    }
}

TEST_F(SelectionToolsTest, ArrowKeysMoveOnePixelAndTheReleaseProcessesTheSelection)
{
    auto lasso = std::make_unique<OpenLasso>(View(), Drawer());
    // The second and fourth arguments are one past the end: pixels 10 to 19 in both directions.
    lasso->Select(Drawer()->CreateMaskContours(10, 20, 10, 20));
    ASSERT_TRUE(lasso->GetContours());
    bus.copyEnabled.clear();
    bus.tracked.clear();
    for (int i = 0; i < 3; ++i) {
        // The first press is a real one, the next two are marked as auto-repeat, as for a key held
        // down.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), i > 0);
        EXPECT_TRUE(lasso->HandleKeyPressEvent(&press));
        if (i < 2) {
            // Auto-repeat also delivers releases. The tool has to accept them without treating the
            // move as finished, which the empty lists below confirm.
            QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
            EXPECT_TRUE(lasso->HandleKeyReleaseEvent(&repeat));
        }
    }
    EXPECT_TRUE(bus.copyEnabled.empty());
    EXPECT_TRUE(bus.tracked.empty());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    EXPECT_TRUE(lasso->HandleKeyReleaseEvent(&release));
    EXPECT_EQ(bus.copyEnabled, std::vector<int>{ENABLED});
    EXPECT_EQ(bus.tracked.size(), 1u);
    EXPECT_EQ(bus.tracked[0].second.at(Statistics::KEY_TOOL_TYPE), Statistics::VAL_TOOL_NAME_LASSO);
    // Three steps to the right turn columns 10 to 19 into 13 to 22: 22 is now the last column
    // inside and 12 the first one left behind.
    EXPECT_TRUE(lasso->GetContours()->Contains(22, 15));
    EXPECT_FALSE(lasso->GetContours()->Contains(12, 15));
    EXPECT_TRUE(lasso->GetContours()->Contains(13, 15));
}

TEST_F(SelectionToolsTest, ADragPastTheImageMovesOnlyAsFarAsTheImageAllows)
{
    auto lasso = std::make_unique<OpenLasso>(View(), Drawer());
    // Columns 170 to 189, ten short of the last image column, 199.
    lasso->Select(Drawer()->CreateMaskContours(170, 190, 40, 60));
    QMouseEvent press = Mouse(QEvent::MouseButtonPress, QPointF(180, 50));
    EXPECT_TRUE(lasso->HandleMousePressEvent(&press));
    EXPECT_TRUE(lasso->IsMoving());
    // Right click during the drag: 0.
    EXPECT_EQ(RightClick(*lasso, *lasso, QPointF(180, 50)), 0);
    // The pointer moves 50 to the right, which would put the selection at 220 to 239; only 10 of
    // those fit in the image.
    QMouseEvent move = Mouse(QEvent::MouseMove, QPointF(230, 50));
    EXPECT_TRUE(lasso->HandleMouseMoveEvent(&move));
    // The outline shows the allowed place: its right edge at the image's.
    QRectF outline;
    // Unites the outline items' bounds in scene coordinates. The range checked below leaves a
    // pixel or two of slack around the image edge at 200.
    for (QGraphicsItem* item : View().scene()->items())
        if (dynamic_cast<TirvaneDrawingTools::PathItem*>(item))
            outline |= item->sceneBoundingRect();
    EXPECT_LE(outline.right(), 201.0);
    EXPECT_GE(outline.right(), 198.0);
    QMouseEvent release = Mouse(QEvent::MouseButtonRelease, QPointF(230, 50));
    EXPECT_TRUE(lasso->HandleMouseReleaseEvent(&release));
    EXPECT_FALSE(lasso->IsMoving());
    // The release commits the limited move: columns 180 to 199, so 199 is inside and 179 is not.
    EXPECT_TRUE(lasso->GetContours()->Contains(199, 50));
    EXPECT_FALSE(lasso->GetContours()->Contains(179, 50));
}

TEST_F(SelectionToolsTest, AnOutlineOfFewerThanThreePointsLeavesNoSelection)
{
    for (int points : {1, 2, 3}) {
        SCOPED_TRACE(points);
        auto polygon = std::make_unique<DrawingToolPolygon>(View(), Drawer());
        const QPointF corners[] = {QPointF(10, 10), QPointF(60, 10), QPointF(60, 60)};
        for (int i = 0; i < points; ++i)
            polygon->AddPoint(corners[i]);
        // The closing point repeats the first corner and must not count as a new one: with two
        // corners there is still no selection, with three there is.
        polygon->HandlePointLast(QPoint(10, 10));
        EXPECT_EQ(bool(polygon->GetContours()), points >= 3);
    }
}

}  // namespace
}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
