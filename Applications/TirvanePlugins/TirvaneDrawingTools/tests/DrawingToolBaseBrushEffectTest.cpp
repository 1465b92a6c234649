// The brush-effect tool: the mask view as the pointer comes and goes, a slider gesture as one painter run
// through the bus, selection clear and invert, and how a failing painter call ends the run.
#include "BusProbe.h"
#include "DrawingToolsTestSupport.h"

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrushEffect.h>

#include <QApplication>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using namespace Testing;
using Calls = std::vector<std::string>;
using MaskViews = std::vector<std::pair<bool, bool>>;

class BrushEffect : public DrawingToolBaseBrushEffect
{
public:
    BrushEffect(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
        : DrawingToolBaseBrushEffect(view, drawer, "BrushEffectTest")
    {
    }
    void updateCursor() override { ++cursorUpdates; }
    int cursorUpdates = 0;
};

bool BusyOverride()
{
    // Qt returns null when no override cursor is set, so the pointer is tested before its shape is
    // read.
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

// The order of the members matters at both ends of a test. They are destroyed in reverse, so the
// tool goes first, while the drawer it works on and the panel that hears its last message are
// still there.
struct EffectStage : ViewStage
{
    EffectStage() : drawer(new RecordingDrawer())
    {
        // Runs before the tool is created, which is why the tool is made in the body and not in
        // the initializer list.
        StartRuntime();
        drawer->busyProbe = BusyOverride;
        tool = SP<BrushEffect>(new BrushEffect(view, drawer));
    }
    bool Hover(const QPointF& at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent event = Mouse(QEvent::MouseMove, At(at), Qt::NoButton, buttons);
        return tool->HandleMouseMoveEvent(&event);
    }
    DovizIded::SettingsEffectMaskBlender Value(int level)
    {
        DovizIded::SettingsEffectMaskBlender blender;
        blender.Level = level;
        return blender;
    }

    BusProbe panel;  // registered before the tool: it hears the tool's construction
    SP<RecordingDrawer> drawer;
    SP<BrushEffect> tool;
};

TEST(DrawingToolBaseBrushEffectTest, TheMaskViewFollowsThePointer)
{
    EffectStage stage;
    // Creating the tool already sends one message, so the later lists begin with this pair.
    EXPECT_EQ(stage.panel.maskViews, (MaskViews{{false, false}}));
    EXPECT_FALSE(stage.Hover(QPointF(20, 20)));
    EXPECT_FALSE(stage.Hover(QPointF(30, 20)));
    EXPECT_EQ(stage.tool->cursorUpdates, 2);
    QEvent leave(QEvent::Leave);
    EXPECT_FALSE(stage.tool->HandleLeaveEvent(&leave));
    // Two moves over the picture led to one message, because the view is sent when it changes and
    // not on each move. The cursor was updated both times.
    EXPECT_EQ(stage.panel.maskViews, (MaskViews{{false, false}, {true, true}, {false, true}}));
    // Outside the scene rectangle: the mask view changes, the cursor is left alone.
    stage.Hover(QPointF(-50, 20));
    EXPECT_EQ(stage.tool->cursorUpdates, 2);
    EXPECT_EQ(stage.panel.maskViews.back(), std::make_pair(true, true));
    // A move with the button held and no stroke changes nothing.
    stage.tool->HandleLeaveEvent(&leave);
    const std::size_t before = stage.panel.maskViews.size();
    EXPECT_FALSE(stage.Hover(QPointF(20, 20), Qt::LeftButton));
    EXPECT_EQ(stage.panel.maskViews.size(), before);
    EXPECT_TRUE(stage.drawer->calls.empty());
    // Destroying the tool sends a last pair, which resets the forced view.
    stage.tool.reset();
    EXPECT_EQ(stage.panel.maskViews.back(), std::make_pair(true, false));
}

TEST(DrawingToolBaseBrushEffectTest, DestructionLeavesAStoredTrueFalseAlone)
{
    EffectStage stage;
    // Sets by hand the very state that destruction would send, so there is nothing left to report.
    stage.tool->ShowVideoWithMaskChangedImpl(true, false);
    const std::size_t before = stage.panel.maskViews.size();
    stage.tool.reset();
    EXPECT_EQ(stage.panel.maskViews.size(), before);
}

TEST(DrawingToolBaseBrushEffectTest, ASliderGestureIsOneRunWithTheSelectionFlagSet)
{
    EffectStage stage;
    // The start opens the run, each of the three values is painted within it and the first stop
    // closes it. The second stop finds no open run and must leave no trace in the calls.
    emit stage.panel.adjustersSettingsChangeStarted();
    EXPECT_TRUE(stage.tool->IsEffectActive());
    const DovizIded::SettingsEffectMaskBlender sent = stage.Value(10);
    for (int level : {10, 20, 30})
        emit stage.panel.adjustersSettingsChangeInProcess(stage.Value(level));
    emit stage.panel.adjustersSettingsChangeStopped();
    emit stage.panel.adjustersSettingsChangeStopped();
    EXPECT_FALSE(stage.tool->IsEffectActive());
    EXPECT_EQ(stage.drawer->calls, (Calls{"PaintStart(MAX,MAX)", "PaintEffect(false)", "PaintEffect(false)",
                                          "PaintEffect(false)", "PaintStop(MAX,MAX,false)"}));
    // The busy cursor is up while the run is being ended and taken down again afterwards.
    EXPECT_EQ(stage.drawer->busyAtStop, std::vector<bool>{true});
    EXPECT_FALSE(BusyOverride());
    ASSERT_EQ(stage.drawer->effects.size(), 3u);
    // The tool sets this flag itself: settings made by Value do not have it, as the last check of
    // this test shows.
    EXPECT_TRUE(stage.drawer->effects[0].UseSelection);
    EXPECT_EQ(stage.drawer->effects[2].Level, 30);
    EXPECT_FALSE(sent.UseSelection);
}

TEST(DrawingToolBaseBrushEffectTest, AChangeWithoutAStartIsEndedByTheRelease)
{
    EffectStage stage;
    // The value alone marks a run as open, without a PaintStart, and so the stop that follows has
    // something to end.
    emit stage.panel.adjustersSettingsChangeInProcess(stage.Value(5));
    EXPECT_TRUE(stage.tool->IsEffectActive());
    emit stage.panel.adjustersSettingsChangeStopped();
    EXPECT_EQ(stage.drawer->calls, (Calls{"PaintEffect(false)", "PaintStop(MAX,MAX,false)"}));
}

TEST(DrawingToolBaseBrushEffectTest, ClearAndInvertAreRunsOfTheirOwn)
{
    for (const bool runOpen : {false, true}) {
        SCOPED_TRACE(runOpen);
        EffectStage stage;
        if (runOpen)
            emit stage.panel.adjustersSettingsChangeStarted();
        // Drops the PaintStart of the open gesture, so that both rounds can expect the same calls.
        stage.drawer->calls.clear();
        emit stage.panel.clearSelection();
        emit stage.panel.invertSelection();
        EXPECT_EQ(stage.drawer->calls,
                  (Calls{"PaintStart(MAX,MAX)", "ClearMask", "PaintStop(MAX,MAX,false)",
                         "PaintStart(MAX,MAX)", "InvertMask", "PaintStop(MAX,MAX,false)"}));
        EXPECT_EQ(stage.drawer->busyAtStop, (std::vector<bool>{true, true}));
        // Clear and invert bring their own start and stop, but they must not end a gesture that is
        // still open.
        EXPECT_EQ(stage.tool->IsEffectActive(), runOpen);
        EXPECT_FALSE(BusyOverride());
    }
}

TEST(DrawingToolBaseBrushEffectTest, AFailingPainterCallCancelsTheRunAndReportsOnce)
{
    // Names the painter call that throws, the messages that lead to it and the calls expected. The
    // failing call is itself in the list and is followed by a stop at -1,-1, which cancels the run
    // where MAX,MAX ends it normally. If PaintStop is the one that fails, it appears twice: once
    // as the normal end and once as the cancel.
    struct Case
    {
        const char* failing;
        std::function<void(BusProbe&)> gesture;
        Calls calls;
    } const cases[] = {
        {"PaintStart",
         [](BusProbe& panel) { emit panel.adjustersSettingsChangeStarted(); },
         {"PaintStart(MAX,MAX)", "PaintStop(-1,-1,false)"}},
        {"PaintEffect",
         [](BusProbe& panel) {
             emit panel.adjustersSettingsChangeStarted();
             emit panel.adjustersSettingsChangeInProcess(DovizIded::SettingsEffectMaskBlender());
         },
         {"PaintStart(MAX,MAX)", "PaintEffect(false)", "PaintStop(-1,-1,false)"}},
        {"PaintStop",
         [](BusProbe& panel) {
             emit panel.adjustersSettingsChangeStarted();
             emit panel.adjustersSettingsChangeStopped();
         },
         {"PaintStart(MAX,MAX)", "PaintStop(MAX,MAX,false)", "PaintStop(-1,-1,false)"}},
        {"ClearMask",
         [](BusProbe& panel) { emit panel.clearSelection(); },
         {"PaintStart(MAX,MAX)", "ClearMask", "PaintStop(-1,-1,false)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        EffectStage stage;
        // Set after the stage is built, so just the gesture can run into the failure.
        stage.drawer->throwOn = c.failing;
        c.gesture(stage.panel);
        // A release after the failure finds no run.
        emit stage.panel.adjustersSettingsChangeStopped();
        EXPECT_EQ(stage.drawer->calls, c.calls);
        EXPECT_FALSE(stage.tool->IsEffectActive());
        // One failure gives one frame reset and one report, however many calls the gesture had
        // made before.
        EXPECT_EQ(stage.panel.resetFrames, 1);
        EXPECT_EQ(stage.panel.thrown,
                  std::vector<std::string>{std::string(c.failing) + " failed on purpose"});
        // The busy cursor must come down on the failing path too, or it would stay over the whole
        // application.
        EXPECT_FALSE(BusyOverride());
    }
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
