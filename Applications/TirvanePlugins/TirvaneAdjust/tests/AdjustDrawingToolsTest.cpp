// The adjust tool's drawing tools over a recording drawer: the cursors and their fill, the clearing of the
// selection in every mode, and the lassos with their companion (mask overlay, effect runs, no stroke).
#include "AdjustTestSupport.h"
#include "BusProbe.h"
#include "DrawingToolsTestSupport.h"

#include <TirvaneAdjust/DrawingTool/DrawingToolBrush.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolDefault.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolErase.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolLassoT.h>
#include <TirvaneAdjust/Settings/AdjustPaintModes.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/EmptySettings.h>

#include <PictureParams/SettingsEffectEmpty.h>

#include <gtest/gtest.h>

#include <QImage>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;
using Calls = std::vector<std::string>;
using MaskViews = std::vector<std::pair<bool, bool>>;
using Lasso = DrawingToolLassoT<TirvaneDrawingTools::DrawingToolBaseLasso>;
using Polygon = DrawingToolLassoT<TirvaneDrawingTools::DrawingToolBasePolygon>;

// A view with the bus probe registered before any tool, and the recording drawer the tools work on.
struct ToolStage : ViewStage
{
    ToolStage() : drawer(new AdjustDrawer()) { StartRuntime(); }

    // Finds the mode in the plugin's own table and calls its factory, so the tests get the tool
    // that the table assigns to the mode. The const_cast is needed because view is const inside a
    // const method. An unknown name throws, so a wrong mode cannot pass as a null tool.
    SP<IDrawingTool> Make(const std::string& mode) const
    {
        for (const AdjustPaintModes::Mode& entry : AdjustPaintModes::Table()) {
            if (entry.name == mode)
                return entry.mode.drawingToolFactory(const_cast<QGraphicsView&>(view), drawer);
        }
        throw std::invalid_argument("no mode " + mode);
    }
    // Without a buttons argument this is a plain hover. The result is the tool's answer whether it
    // consumed the move.
    bool Move(IDrawingTool& tool, const QPointF& at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent event = Mouse(QEvent::MouseMove, At(at), Qt::NoButton, buttons);
        return tool.HandleMouseMoveEvent(&event);
    }
    // Reads the cursor back from the viewport, so the tests see what was really set. A cursor
    // without a pixmap, such as the cross, gives a null image.
    QImage ViewportCursor() const { return view.viewport()->cursor().pixmap().toImage(); }

    BusProbe panel;
    SP<AdjustDrawer> drawer;
};

TEST(AdjustDrawingToolsTest, TheCursorFillIsRedWithAnAlphaFollowingTheOpacity)
{
    struct Case
    {
        int opacity;
        int brushAlpha;
        int eraserAlpha;
    };
    // The brush's alpha rises with the opacity and the eraser's falls. The values fit 64 * opacity
    // / 255 cut to a whole number: at 128 the brush has 32.1 and gets 32, while the eraser, with
    // 127 left, has 31.9 and gets 31. Rounding to the nearest would give 32 for both.
    const std::vector<Case> cases = {{255, 64, 0}, {0, 0, 64}, {128, 32, 31}};
    ToolStage stage;
    // Both tools are made once and share the drawer, so the fill has to follow the brush's current
    // opacity and not the one at construction.
    const SP<DrawingToolBrush> brush(new DrawingToolBrush(stage.view, stage.drawer));
    const SP<DrawingToolErase> eraser(new DrawingToolErase(stage.view, stage.drawer));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        stage.drawer->brush->SetOpacity(c.opacity);
        // DrawingTool* is spelled out so that both pairs have one type. A list with a brush pair
        // and an eraser pair could not be deduced.
        for (const auto& [tool, alpha] : {std::make_pair<DrawingTool*>(brush.get(), c.brushAlpha),
                                          std::make_pair<DrawingTool*>(eraser.get(), c.eraserAlpha)}) {
            const QColor fill = tool->GetCursorFillColor();
            EXPECT_EQ(fill, QColor(255, 0, 0, alpha));
        }
    }
}

TEST(AdjustDrawingToolsTest, EachModeShowsItsCursor)
{
    ToolStage stage;
    stage.drawer->brush->SetOpacity(200);
    {
        const SP<IDrawingTool> tool = stage.Make(PaintTools::ADJUST_DEFAULT);
        // The arrow is also the default cursor, so a cross is set first to show that updateCursor
        // puts the arrow there.
        stage.view.viewport()->setCursor(Qt::CrossCursor);
        tool->updateCursor();
        EXPECT_EQ(stage.view.viewport()->cursor().shape(), Qt::ArrowCursor);
    }
    const struct
    {
        const std::string& mode;
        IDrawingTool::CursorType type;
        IDrawingTool::CursorType other;
    } typed[] = {{PaintTools::ADJUST_SELECT_BRUSH, IDrawingTool::CursorPlus, IDrawingTool::CursorMinus},
                 {PaintTools::ADJUST_SELECT_ERASE, IDrawingTool::CursorMinus, IDrawingTool::CursorPlus}};
    for (const auto& c : typed) {
        SCOPED_TRACE(c.mode);
        const SP<IDrawingTool> tool = stage.Make(c.mode);
        tool->updateCursor();
        EXPECT_EQ(stage.view.viewport()->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(stage.ViewportCursor(), tool->GetCursorImage(1.0, c.type).toImage());
        // If both cursor types gave the same image, the check above would prove nothing about the
        // mode.
        EXPECT_NE(stage.ViewportCursor(), tool->GetCursorImage(1.0, c.other).toImage());
    }
    // The lassos keep the lasso's cursor, also when the companion refreshes its own.
    for (const std::string& mode : {PaintTools::ADJUST_SELECT_LASSO, PaintTools::ADJUST_SELECT_POLYGON}) {
        SCOPED_TRACE(mode);
        stage.view.viewport()->setCursor(Qt::CrossCursor);
        const SP<IDrawingTool> tool = stage.Make(mode);
        // Making the tool already sets its cursor, with no call to updateCursor. The cross set
        // before has no pixmap, so the non-null check below shows that it was replaced.
        const QImage lasso = stage.ViewportCursor();
        EXPECT_FALSE(lasso.isNull());
        stage.Move(*tool, QPointF(20, 20));
        EXPECT_EQ(stage.ViewportCursor(), lasso);
    }
}

TEST(AdjustDrawingToolsTest, ClearingInEveryModeAppliesOneEmptyEffectUnderTheCurrentPackage)
{
    const std::string& adjust = DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST;
    for (const AdjustPaintModes::Mode& mode : AdjustPaintModes::Table()) {
        SCOPED_TRACE(mode.name);
        ToolStage stage;
        stage.drawer->current.GetEffectsSettings().GetPackage().SetName(adjust);
        const SP<IDrawingTool> tool = stage.Make(mode.name);
        // Drops the calls made while the tool was built, so that the list shows what the clearing
        // does.
        stage.drawer->calls.clear();
        // The signal reaches the tool over the bus, so tool must stay in scope although the test
        // does not call it directly.
        emit stage.panel.clearSelection();
        // Without a selection there is nothing more to clear.
        EXPECT_EQ(stage.drawer->calls, Calls{"ApplyEffectsSettings"});
        // An assert and not an expect, because front() on an empty container is undefined.
        ASSERT_EQ(stage.drawer->applied.size(), 1u);
        const AdjustDrawer::Applied& applied = stage.drawer->applied.front();
        EXPECT_EQ(applied.settings->GetPackage().GetName(), adjust);
        EXPECT_TRUE(applied.parameters.empty());
        ASSERT_EQ(applied.settings->GetEffects().size(), 1u);
        const DovizIded::IEffectSettings::Ptr& effect = applied.settings->GetEffects().front();
        ASSERT_NE(dynamic_cast<const DovizIded::EmptySettings*>(effect.get()), nullptr);
        EXPECT_EQ(effect->GetClassId(), Proc::SettingsEffectEmpty::CLASS_ID);
        // The type is EmptySettings, and still IsEmpty has to answer false.
        EXPECT_FALSE(effect->IsEmpty());
        EXPECT_TRUE(stage.panel.thrown.empty());
    }
}

// The selection goes with the adjustment it limited: it would otherwise limit the next adjustment, and the
// next strokes would add to it. The empty adjustment comes first, so that it takes the package's place over
// the selection it had; one undo takes both back.
TEST(AdjustDrawingToolsTest, ClearingASelectionDropsItAfterTheEmptyEffectAsOneUndo)
{
    for (const AdjustPaintModes::Mode& mode : AdjustPaintModes::Table()) {
        SCOPED_TRACE(mode.name);
        ToolStage stage;
        const SP<IDrawingTool> tool = stage.Make(mode.name);
        stage.drawer->calls.clear();
        // Makes the recording drawer report a selection. The flag is expected to be down again
        // once ClearMask has been called.
        stage.drawer->marked = true;
        emit stage.panel.clearSelection();
        EXPECT_EQ(stage.drawer->calls, (Calls{"ApplyEffectsSettings", "ClearMask"}));
        EXPECT_FALSE(stage.drawer->marked);
        EXPECT_EQ(stage.drawer->position, 2);
        EXPECT_TRUE(stage.panel.thrown.empty());
    }
}

TEST(AdjustDrawingToolsTest, AFailedClearLeavesNothingInTheEventLoopAndIsReportedOnce)
{
    // One failure while the current settings are read and one while the new ones are applied. In
    // both cases one message and no applied effect are expected.
    for (const std::string failing : {"GetSettingsCore", "ApplyEffectsSettings"}) {
        SCOPED_TRACE(failing);
        ToolStage stage;
        const SP<IDrawingTool> tool = stage.Make(PaintTools::ADJUST_SELECT_BRUSH);
        // Set after the tool is made, so that the failure hits the clearing and not the
        // construction.
        stage.drawer->throwOn = failing;
        // The slot runs inside the emit, so an exception that escaped from it would surface here.
        EXPECT_NO_THROW(emit stage.panel.clearSelection());
        EXPECT_EQ(stage.panel.thrown, std::vector<std::string>{failing + " failed on purpose"});
        EXPECT_TRUE(stage.drawer->applied.empty());
    }
}

TEST(AdjustDrawingToolsTest, TheLassosShowTheMaskOverlayAndNeverConsumeAMove)
{
    for (const std::string& mode : {PaintTools::ADJUST_SELECT_LASSO, PaintTools::ADJUST_SELECT_POLYGON}) {
        SCOPED_TRACE(mode);
        ToolStage stage;
        const SP<IDrawingTool> tool = stage.Make(mode);
        // Drops the requests made during construction, so that the first pair below comes from the
        // move.
        stage.panel.maskViews.clear();
        EXPECT_FALSE(stage.Move(*tool, QPointF(20, 20)));
        EXPECT_EQ(stage.panel.maskViews, (MaskViews{{true, true}}));
        QEvent leave(QEvent::Leave);
        EXPECT_FALSE(tool->HandleLeaveEvent(&leave));
        // The list was not cleared in between, so this also checks the order: the overlay is shown
        // on the move and hidden on the leave.
        EXPECT_EQ(stage.panel.maskViews, (MaskViews{{true, true}, {false, true}}));
        // With a button held and no press, neither the outline nor the companion paints.
        stage.drawer->calls.clear();
        EXPECT_FALSE(stage.Move(*tool, QPointF(30, 30), Qt::LeftButton));
        EXPECT_FALSE(stage.Move(*tool, QPointF(40, 30), Qt::LeftButton));
        EXPECT_EQ(stage.drawer->calls, Calls{});
    }
}

TEST(AdjustDrawingToolsTest, InALassoModeASliderGestureIsOnePainterRunThroughTheSelection)
{
    for (const std::string& mode : {PaintTools::ADJUST_SELECT_LASSO, PaintTools::ADJUST_SELECT_POLYGON}) {
        SCOPED_TRACE(mode);
        ToolStage stage;
        const SP<IDrawingTool> tool = stage.Make(mode);
        stage.drawer->calls.clear();
        emit stage.panel.adjustersSettingsChangeStarted();
        // Two levels stand for two slider positions within one drag. They must share a run, so one
        // PaintStart and one PaintStop enclose both PaintEffect calls.
        for (int level : {10, 20}) {
            DovizIded::SettingsEffectMaskBlender blender;
            // The test sets nothing but the level. UseSelection keeps its default here and is
            // expected to be true in what the drawer receives.
            blender.Level = level;
            emit stage.panel.adjustersSettingsChangeInProcess(blender);
        }
        emit stage.panel.adjustersSettingsChangeStopped();
        EXPECT_EQ(stage.drawer->calls, (Calls{"PaintStart(MAX,MAX)", "PaintEffect(false)",
                                              "PaintEffect(false)", "PaintStop(MAX,MAX,false)"}));
        // Both elements are read by index below, so a shorter list has to end the test here.
        ASSERT_EQ(stage.drawer->effects.size(), 2u);
        EXPECT_TRUE(stage.drawer->effects[0].UseSelection);
        EXPECT_TRUE(stage.drawer->effects[1].UseSelection);
        // The second effect carries the second level, which shows that the change was passed on
        // and the first effect not simply repeated.
        EXPECT_EQ(stage.drawer->effects[1].Level, 20);
    }
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
