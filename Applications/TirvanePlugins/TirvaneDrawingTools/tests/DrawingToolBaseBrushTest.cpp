// The brush: the painter calls of a stroke and their order, the scene point, which presses and moves
// start nothing, the busy cursor around the end of a stroke, the patch preview and a frame event in the
// middle of a stroke, and how a failing painter call ends the stroke.
#include "BusProbe.h"
#include "DrawingToolsTestSupport.h"

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrush.h>

#include <QApplication>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using namespace Testing;
using Calls = std::vector<std::string>;
using PaintPatch = DovizIded::IDovizIdedDrawerPainter::PaintPatch;

// The using-declarations make the constructor and HandleFrame usable from the tests, whatever
// access they have in the base. updateCursor does nothing here, so it cannot overwrite the cursor
// shapes that the tests set and read on the viewport.
class Brush : public DrawingToolBaseBrush
{
public:
    using DrawingToolBaseBrush::DrawingToolBaseBrush;
    void updateCursor() override {}
    using DrawingToolBaseBrush::HandleFrame;
};

// A 3 x 2 patch whose right and bottom edges are one past its last pixel: Patch(3, 0) spans 3 to 6
// and 0 to 2, so it touches Patch(0, 0) without overlapping it.
PaintPatch Patch(std::uint32_t left, std::uint32_t top)
{
    PaintPatch patch;
    patch.frame = SolidFrame(3, 2);
    patch.left = left;
    patch.right = left + 3;
    patch.top = top;
    patch.bottom = top + 2;
    return patch;
}

struct BrushStage : ViewStage
{
    BrushStage() : drawer(new RecordingDrawer())
    {
        StartRuntime();
        brush = SP<Brush>(new Brush(view, drawer));
        // The probe reads the viewport's cursor at the moment the drawer calls it, not when it is
        // set up here. It captures this, so a copied stage would still look at the first stage's
        // view.
        drawer->busyProbe = [this] { return view.viewport()->cursor().shape() == Qt::BusyCursor; };
    }
    bool Press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event = Mouse(QEvent::MouseButtonPress, At(at), button, button);
        return brush->HandleMousePressEvent(&event);
    }
    bool Move(const QPointF& at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // A move names no button of its own; the held ones travel in the last argument. A release
        // is the reverse: it names the button let go and holds none.
        QMouseEvent event = Mouse(QEvent::MouseMove, At(at), Qt::NoButton, buttons);
        return brush->HandleMouseMoveEvent(&event);
    }
    bool Release(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event = Mouse(QEvent::MouseButtonRelease, At(at), button, Qt::NoButton);
        return brush->HandleMouseReleaseEvent(&event);
    }
    std::size_t PatchItems() const { return brush->GetPatchList().GetItemCount(); }

    SP<RecordingDrawer> drawer;
    SP<Brush> brush;
};

TEST(DrawingToolBaseBrushTest, AStrokeIsStartPaintPerMoveWaitQueryAndStop)
{
    BrushStage stage;
    EXPECT_TRUE(stage.Press(QPointF(10, 20)));
    EXPECT_TRUE(stage.brush->IsPainting());
    EXPECT_TRUE(stage.Move(QPointF(11, 21)));
    EXPECT_TRUE(stage.Move(QPointF(12, 22)));
    EXPECT_TRUE(stage.Release(QPointF(13, 23)));
    EXPECT_FALSE(stage.brush->IsPainting());
    // The release point goes to PaintStop alone and is not painted first. The wait query comes
    // before the stop, since its answer decides which cursor shows while the stop runs.
    EXPECT_EQ(stage.drawer->calls, (Calls{"PaintStart(10,20)", "Paint(11,21)", "Paint(12,22)",
                                          "NeedsWaitCursor", "PaintStop(13,23,false)"}));
}

TEST(DrawingToolBaseBrushTest, ScenePointsAreTruncatedTowardZero)
{
    BrushStage stage;
    // At ten view pixels to a scene unit, 10.7 and -3.2 both fall on whole pixels. At one to one,
    // mapping to the view would round the fractions away before the brush saw them, which the two
    // assertions below rule out.
    stage.view.setTransform(QTransform::fromScale(10, 10));
    const QPoint at = stage.At(QPointF(10.7, -3.2));
    ASSERT_NEAR(stage.view.mapToScene(at).x(), 10.7, 1e-9);
    ASSERT_NEAR(stage.view.mapToScene(at).y(), -3.2, 1e-9);
    QMouseEvent press = Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    stage.brush->HandleMousePressEvent(&press);
    // Rounding to the nearest would give 11 for 10.7, and rounding down would give -4 for -3.2, so
    // the pair (10,-3) tells truncation from both.
    EXPECT_EQ(stage.drawer->calls, (Calls{"PaintStart(10,-3)"}));
}

TEST(DrawingToolBaseBrushTest, OnlyALeftPressStartsAndOnlyAStrokeIsContinued)
{
    BrushStage stage;
    // The move reports the left button as held and is refused all the same: what counts is a
    // stroke begun by a press, not the button state.
    EXPECT_FALSE(stage.Move(QPointF(5, 5)));
    EXPECT_FALSE(stage.Release(QPointF(5, 5)));
    EXPECT_FALSE(stage.Press(QPointF(5, 5), Qt::RightButton));
    EXPECT_TRUE(stage.drawer->calls.empty());
    EXPECT_TRUE(stage.Press(QPointF(5, 5)));
    // A second left press inside a stroke is refused and sends no second PaintStart, so starts and
    // stops stay paired.
    EXPECT_FALSE(stage.Press(QPointF(6, 6)));
    EXPECT_EQ(stage.drawer->calls, (Calls{"PaintStart(5,5)"}));
    // Any button's release ends the stroke.
    EXPECT_TRUE(stage.Release(QPointF(7, 7), Qt::RightButton));
    EXPECT_EQ(stage.drawer->calls.back(), "PaintStop(7,7,false)");
}

TEST(DrawingToolBaseBrushTest, TheBusyCursorShowsOnlyAroundASlowStop)
{
    for (const bool slow : {false, true}) {
        SCOPED_TRACE(slow);
        BrushStage stage;
        // A shape other than the default arrow, so that restoring the earlier cursor can be told
        // from merely resetting it.
        stage.view.viewport()->setCursor(Qt::CrossCursor);
        stage.drawer->needsWaitCursor = slow;
        stage.Press(QPointF(1, 1));
        stage.Release(QPointF(2, 2));
        EXPECT_EQ(stage.drawer->busyAtStop, std::vector<bool>{slow});
        EXPECT_EQ(stage.view.viewport()->cursor().shape(), Qt::CrossCursor);
    }
}

TEST(DrawingToolBaseBrushTest, PatchesShowUntilAFrameEventAndLaterPatchesShowAgain)
{
    BrushStage stage;
    stage.drawer->patches = {Patch(0, 0), Patch(3, 0), Patch(6, 0), Patch(9, 0)};
    stage.Press(QPointF(1, 1));
    stage.Move(QPointF(4, 1));
    EXPECT_EQ(stage.PatchItems(), 2u);
    stage.brush->HandleFrame(DovizIded::IDrawerEventHandler::DrawerEventFrame());
    // The preview may be emptied some time after the frame event, hence the wait. The two moves
    // that follow then add two patches to an empty list, giving 2 and not 4, while the stroke goes
    // on.
    ASSERT_TRUE(WaitFor([&] { return stage.PatchItems() == 0; }));
    stage.Move(QPointF(7, 1));
    stage.Move(QPointF(10, 1));
    EXPECT_EQ(stage.PatchItems(), 2u);
    EXPECT_TRUE(stage.brush->IsPainting());
}

TEST(DrawingToolBaseBrushTest, ARefusedPatchShowsTheFrameAgainAndTheStrokeGoesOn)
{
    BrushStage stage;
    BusProbe window;
    stage.drawer->patches = {Patch(0, 0), Patch(3, 0)};
    stage.Press(QPointF(1, 1));
    // Pushes the recorded area past the budget, so that the next patch is refused whatever its
    // size. The getter hands out a const list, hence the cast.
    const_cast<PatchList&>(stage.brush->GetPatchList()).SetAreaTotal(PatchList::AREA_BUDGET + 1);
    stage.Move(QPointF(4, 1));
    EXPECT_EQ(window.resetFrames, 1);
    EXPECT_EQ(stage.PatchItems(), 0u);
    EXPECT_TRUE(stage.brush->IsPainting());
}

TEST(DrawingToolBaseBrushTest, AFailingPainterCallEndsTheStrokeOnce)
{
    // A failed PaintStart leaves nothing to close, so no stop follows. After a later failure the
    // painter gets one closing PaintStop at (-1,-1), even when the call that failed was PaintStop
    // itself.
    struct Case
    {
        const char* failing;
        Calls calls;
    } const cases[] = {
        {"PaintStart", {"PaintStart(1,1)"}},
        {"Paint", {"PaintStart(1,1)", "Paint(2,2)", "PaintStop(-1,-1,false)"}},
        {"NeedsWaitCursor", {"PaintStart(1,1)", "Paint(2,2)", "NeedsWaitCursor", "PaintStop(-1,-1,false)"}},
        {"PaintStop",
         {"PaintStart(1,1)", "Paint(2,2)", "NeedsWaitCursor", "PaintStop(3,3,false)",
          "PaintStop(-1,-1,false)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        BrushStage stage;
        BusProbe window;
        stage.view.viewport()->setCursor(Qt::CrossCursor);
        // With the wait cursor asked for, a failing PaintStop happens while the busy cursor is up,
        // so the cursor check below proves that it is taken down on that path too.
        stage.drawer->needsWaitCursor = true;
        stage.drawer->patches = {Patch(0, 0), Patch(3, 0)};
        stage.drawer->throwOn = c.failing;
        EXPECT_TRUE(stage.Press(QPointF(1, 1)));
        stage.Move(QPointF(2, 2));
        stage.Release(QPointF(3, 3));
        // Whatever follows the failure belongs to no stroke.
        stage.Move(QPointF(4, 4));
        EXPECT_EQ(stage.drawer->calls, c.calls);
        EXPECT_FALSE(stage.brush->IsPainting());
        EXPECT_EQ(stage.PatchItems(), 0u);
        EXPECT_EQ(window.resetFrames, 1);
        // One message in each case, also for PaintStop, which is called twice there.
        EXPECT_EQ(window.thrown, std::vector<std::string>{std::string(c.failing) + " failed on purpose"});
        EXPECT_EQ(stage.view.viewport()->cursor().shape(), Qt::CrossCursor);
        // The next stroke starts afresh.
        stage.drawer->calls.clear();
        EXPECT_TRUE(stage.Press(QPointF(5, 5)));
        // throwOn is still set. In the PaintStart case this call fails again, but the drawer notes
        // a call before it throws, so the list is the same in every case.
        EXPECT_EQ(stage.drawer->calls, Calls{"PaintStart(5,5)"});
    }
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
