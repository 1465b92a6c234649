// The workspace view: zoom limits, steps, pinch and fit; input routing to the drawing tool, hand mode,
// brush keys and the context menu; the hand tip; its document listening over a real document.
#include <Testing/WorkspaceWindowDouble.h>
#include "ShapeAnnouncement.h"
#include "TirvaneUtilTestEnvironment.h"
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/DrawingTools/IDrawingToolProvider.h>
#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Utils/ToolTipManager.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvanePluginsInt/IScene.h>
#include <TirvanePluginsInt/PropertyConstants.h>
#include <TirvanePluginsInt/ScalableViewEmitter.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGestureEvent>
#include <QGraphicsScene>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPinchGesture>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using Zelbor::Testing::WaitFor;

// A drawing tool that logs what reaches it and answers, or throws, as told.
class ScriptedTool : public IDrawingTool
{
public:
    ScriptedTool() : IDrawingTool(nullptr) {}
    void setActive(bool) override {}
    // This writes to the log directly instead of going through Answer, so `raise` and `consume`
    // have no effect here and a cancel is recorded even when the tool is set to throw.
    void cancelDrawing() override { log.push_back("cancel"); }
    bool HandleLeaveEvent(QEvent*) override { return Answer("leave"); }
    bool HandleKeyPressEvent(QKeyEvent* event) override
    {
        // The key code goes into the log in decimal: Qt::Key_Space appears as "key 32" and
        // Qt::Key_Escape as "key 16777216". The tests compare these strings literally.
        return Answer("key " + std::to_string(event->key()));
    }
    bool HandleKeyReleaseEvent(QKeyEvent* event) override
    {
        return Answer("key up " + std::to_string(event->key()));
    }
    bool HandleContextMenuEvent(QContextMenuEvent*) override { return Answer("context"); }
    bool HandleMousePressEvent(QMouseEvent*) override { return Answer("press"); }
    bool HandleMouseMoveEvent(QMouseEvent*) override { return Answer("move"); }
    bool HandleMouseReleaseEvent(QMouseEvent*) override { return Answer("release"); }
    bool HandleMouseDoubleClickEvent(QMouseEvent*) override { return Answer("double"); }
    // Paints are counted rather than logged, because the window system decides when they come and
    // an extra entry would upset the exact comparisons of the log.
    void HandlePaintEvent(QPaintEvent*, QPaintDevice*) override { ++paints; }
    void HandleResetWorkspaceController() override {}
    void updateCursor() override { log.push_back("cursor"); }
    QPixmap GetCursorImage(double, CursorType) const override { return QPixmap(); }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    bool Answer(const std::string& entry)
    {
        // The entry is stored before the throw, so a test can still see that the event reached a
        // tool that then failed.
        log.push_back(entry);
        if (raise)
            throw std::runtime_error("broken tool");
        return consume;
    }

    std::vector<std::string> log;
    bool consume = false;
    bool raise = false;
    int paints = 0;

private:
    RefCountImpl m_refCount;
};

class ScriptedProvider : public IDrawingToolProvider
{
public:
    // Hands out the same tool on each call and runs the hook first, so a test can observe what had
    // already happened at the moment the view asked for its tool.
    SP<IDrawingTool> GetDrawingToolForCurrentPaintMode(bool) const override
    {
        if (onRequest)
            onRequest();
        return tool;
    }
    // This must stay declared before `tool`: members are initialised in declaration order and
    // `tool` is built from this pointer. It gives the tests access to the log and switches that
    // IDrawingTool does not offer.
    ScriptedTool* raw = new ScriptedTool;
    SP<IDrawingTool> tool{raw};
    std::function<void()> onRequest;
};

// Adds one action to the context menu, as the window does with copy and paste.
class MenuWindow : public WorkspaceWindowDouble
{
public:
    void EditContextMenuSetup(QMenu* menu) override
    {
        // The parameter hides the field, hence `this->`. The tests later watch, read and close the
        // menu through the stored pointer, and null means that the setup has not run.
        this->menu = menu;
        menu->addAction(QStringLiteral("Paste"));
    }
    QMenu* menu = nullptr;
};

// Builds a wheel event with an empty pixel delta and the turn in the vertical angle delta, as a
// plain mouse wheel reports it. Qt counts in eighths of a degree, so 120 is the usual single notch
// of 15 degrees.
QWheelEvent WheelNotch(int delta, Qt::KeyboardModifiers modifiers)
{
    return QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                       Qt::NoScrollPhase, false);
}

// Delivers one pinch update directly to the view. The gesture is new on each call, so anything
// that links successive pinches has to be remembered by the view. The event only points to the
// gesture, which may live on the stack because sendEvent returns after the handling is done.
void Pinch(WorkspaceView& view, double factor)
{
    QPinchGesture pinch;
    pinch.setChangeFlags(QPinchGesture::ScaleFactorChanged);
    pinch.setScaleFactor(factor);
    QGestureEvent event(QList<QGesture*>{&pinch});
    QCoreApplication::sendEvent(&view, &event);
}

// Collects the first argument of each recorded emission, in order of arrival, so a test can check
// the number and sequence of signals along with their values.
std::vector<double> Values(const QSignalSpy& spy)
{
    std::vector<double> values;
    for (const QList<QVariant>& arguments : spy)
        values.push_back(arguments.at(0).toDouble());
    return values;
}

class WorkspaceViewTest : public ::testing::Test
{
protected:
    // The scene is twice the widget's size in both directions, so at 100 percent there is
    // something to pan and a fit ends near 50 percent. The wait for exposure matters because the
    // tests rely on real viewport sizes and paints.
    void SetUp() override
    {
        m_scene.setSceneRect(0, 0, 400, 300);
        m_view = std::make_unique<WorkspaceView>();
        m_view->resize(200, 150);
        m_view->setScene(&m_scene);
        m_view->Initialize(m_provider);
        m_view->SetWorkspaceController({});
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }
    // The view goes first, while the scene it shows and the provider it was given still exist.
    void TearDown() override { m_view.reset(); }

    void SetLimits(double minimum, double maximum, double step)
    {
        // The order keeps the upper limit from being refused below the lower one.
        m_view->SetRestrictionForScale(IScalableView::ScaleMaximum, maximum);
        m_view->SetRestrictionForScale(IScalableView::ScaleMinimum, minimum);
        // Repeating the upper limit covers a move to a lower range. From 100..100 to 5..40, the
        // first call is refused because 40 is below 100, the minimum then drops to 5, and this
        // call gets 40 accepted. From 5..40 to 100..100 the first call already succeeds and this
        // one changes nothing.
        m_view->SetRestrictionForScale(IScalableView::ScaleMaximum, maximum);
        m_view->SetScaleStep(step);
    }
    // Sets the starting zoom through the plain Qt transform, so the view's own limit checks and
    // zoom steps are not involved. 200 percent becomes a factor of 2.
    void SetPercent(double percent)
    {
        m_view->setTransform(QTransform::fromScale(percent / 100, percent / 100));
    }
    // Sends the key to the view itself, whereas the mouse and wheel events of these tests go to
    // its viewport. `autoRepeat` marks the events that a held key produces.
    void Key(QEvent::Type type, int key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(m_view.get(), &event);
    }
    ScriptedTool& Tool() { return *m_provider->raw; }
    // Gives the hand tip currently on the view's tip manager, or null while none is offered; the
    // tests check for both.
    InfoTipWidget* Tip() { return dynamic_cast<ToolTipManager*>(m_view->GetToolTipManager())->CurrentTip(); }

    std::shared_ptr<ScriptedProvider> m_provider = std::make_shared<ScriptedProvider>();
    QGraphicsScene m_scene;
    std::unique_ptr<WorkspaceView> m_view;
};

// Runs a table of zoom actions on one shared view. Since a case starts from whatever the previous
// one left behind, the loop sets limits, step and starting zoom anew each time.
TEST_F(WorkspaceViewTest, ZoomFollowsLimitsStepsWheelAndPinch)
{
    struct Case
    {
        const char* name;
        double minimum;
        double maximum;
        double step;
        double start;
        std::function<void(WorkspaceView&)> act;
        double percent;
        // The values expected from scaleChanged, in order. An empty list demands that the action
        // stays silent, so a signal without a change of zoom fails the case as well.
        std::vector<double> signalled;
    };
    const auto wheel = [](int delta, Qt::KeyboardModifiers modifiers) {
        // The returned action captures by value because it runs long after this outer call, and
        // its parameters, have ended.
        return [=](WorkspaceView& view) {
            QWheelEvent event = WheelNotch(delta, modifiers);
            QCoreApplication::sendEvent(view.viewport(), &event);
        };
    };
    const Case cases[] = {
        {"fixed at 100",
         100,
         100,
         10,
         100,
         [&](WorkspaceView& view) {
             // With both limits at 100 neither a direct request nor the wheel can move the zoom,
             // and no signal may tell of an attempt.
             view.ScaleToPercent(200);
             wheel(120, Qt::ControlModifier)(view);
         },
         100,
         {}},
        {"clamped to the maximum",
         5,
         1000,
         10,
         100,
         [](WorkspaceView& view) {
             // The first request is cut to 1000 and signalled. The second ends at the same 1000
             // and must not be signalled again.
             view.ScaleToPercent(2000);
             view.ScaleToPercent(2000);
         },
         1000,
         {1000}},
        {"clamped to the minimum",
         5,
         1000,
         10,
         100,
         [](WorkspaceView& view) {
             view.ScaleToPercent(1);
             view.ScaleToPercent(1);
         },
         5,
         {5}},
        {"wheel forward", 5, 1000, 10, 200, wheel(120, Qt::ControlModifier), 220, {220}},
        {"wheel forward and back",
         5,
         1000,
         10,
         200,
         [&](WorkspaceView& view) {
             // Steps are relative to the current zoom, so forward and back do not cancel out: 200
             // * 1.1 = 220, then 220 * 0.9 = 198.
             wheel(120, Qt::ControlModifier)(view);
             wheel(-120, Qt::ControlModifier)(view);
         },
         198,
         {220, 198}},
        {"control and shift scroll",
         5,
         1000,
         10,
         200,
         wheel(120, Qt::ControlModifier | Qt::ShiftModifier),
         200,
         {}},
        {"wheel without control scrolls", 5, 1000, 10, 200, wheel(120, Qt::NoModifier), 200, {}},
        {"step 0 re-applies", 5, 1000, 0, 200, wheel(120, Qt::ControlModifier), 200, {200}},
        {"wheelView is silent about the wheel",
         5,
         1000,
         10,
         200,
         [](WorkspaceView& view) { view.wheelView(-1); },
         180,
         {180}},
        {"pinch out ignores two steps back",
         5,
         1000,
         10,
         100,
         [](WorkspaceView& view) {
             // A pinch moves the zoom by the step and not by its own factor: 1.3 takes 100 to 110,
             // not to 130. The three pinches after it produce just one more change, 110 * 0.9 =
             // 99, so two of them are swallowed.
             Pinch(view, 1.3);
             Pinch(view, 0.9);
             Pinch(view, 1.0);
             Pinch(view, 0.9);
         },
         99,
         {110, 99}},
    };
    for (const Case& c : cases) {
        SetLimits(c.minimum, c.maximum, c.step);
        SetPercent(c.start);
        // The spy is created after the limits and the start are set, so only signals caused by the
        // action are counted.
        QSignalSpy changed(m_view->GetEmitter(), &ScalableViewEmitter::scaleChanged);
        c.act(*m_view);
        EXPECT_NEAR(m_view->GetCurrentScalePercent(), c.percent, 1e-9) << c.name;
        const std::vector<double> values = Values(changed);
        // The sizes have to match before the loop below, which indexes both lists with the same
        // counter.
        ASSERT_EQ(values.size(), c.signalled.size()) << c.name;
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_NEAR(values[i], c.signalled[i], 1e-9) << c.name;
        }
    }
}

// Checks that a refused limit leaves the old one in place, and that the zoom flags depend on where
// the current zoom stands between the limits.
TEST_F(WorkspaceViewTest, RestrictionsAreRefusedAcrossEachOtherAndZoomFlagsFollowThem)
{
    SetLimits(5, 40, 10);
    // A minimum of 50 would lie above the maximum of 40, so the call reports false and 5 stays in
    // force.
    EXPECT_FALSE(m_view->SetRestrictionForScale(IScalableView::ScaleMinimum, 50));
    EXPECT_EQ(m_view->GetRestrictionForScale(IScalableView::ScaleMinimum), 5);
    EXPECT_FALSE(m_view->SetRestrictionForScale(IScalableView::ScaleMaximum, 4));
    // A policy value that names neither limit is refused when setting and answered with -1 when
    // reading.
    EXPECT_FALSE(m_view->SetRestrictionForScale(static_cast<IScalableView::ScalePolicy>(0), 10));
    EXPECT_EQ(m_view->GetRestrictionForScale(static_cast<IScalableView::ScalePolicy>(0)), -1);

    SetPercent(40);
    // At the upper limit only zooming out is left, reported as 2; at the lower limit only zooming
    // in is left, reported as 1. Without a scene the answer is 0.
    EXPECT_EQ(m_view->CanScale(), 2);
    SetPercent(5);
    EXPECT_EQ(m_view->CanScale(), 1);
    // The result is relative to the current zoom and respects the limits: 1000 is cut to the
    // maximum of 40, and getting there from 5 percent takes a factor of 40 / 5 = 8.
    EXPECT_NEAR(m_view->ConvertPercentToScaleFactor(1000), 8.0, 1e-9);
    m_view->setScene(nullptr);
    EXPECT_EQ(m_view->CanScale(), 0);
    // Without a scene neither a direct zoom nor a fit has an effect, so the 5 percent set above
    // must survive both.
    m_view->ScaleToPercent(20);
    m_view->ScaleToFit(true);
    EXPECT_NEAR(m_view->GetCurrentScalePercent(), 5, 1e-9);
}

TEST_F(WorkspaceViewTest, TheScenePointUnderTheCursorStays)
{
    SetLimits(5, 1000, 10);
    const QPoint cursor(60, 40);
    QCursor::setPos(m_view->viewport()->mapToGlobal(cursor));
    // Qt's underMouse() reads this attribute, which normally follows enter and leave events.
    // Setting it by hand makes the view count as hovered even if moving the cursor delivers no
    // such event.
    m_view->setAttribute(Qt::WA_UnderMouse);
    const QPointF before = m_view->mapToScene(cursor);
    for (const double percent : {300.0, 170.0, 640.0}) {
        m_view->ScaleToPercent(percent);
        const QPointF after = m_view->mapToScene(cursor);
        // Each zoom is compared with the point from before the first one, so drift over several
        // steps would add up and show. The tolerance is needed because scroll positions are whole
        // pixels and the point cannot be held exactly.
        EXPECT_NEAR(after.x(), before.x(), 2.0) << percent;
        EXPECT_NEAR(after.y(), before.y(), 2.0) << percent;
    }
}

TEST_F(WorkspaceViewTest, FitRefitsOnResizeWithoutHandTipAndZoomingInOffersIt)
{
    SetLimits(5, 1000, 10);
    m_view->ScaleToFit(true);
    // Computes the expected fit from the viewport's size at the time of the call, since resizing
    // and scroll bars change it. For a viewport of 320 by 200 it would be min(320 / 400, 200 /
    // 300) * 100, about 66.7, with the height deciding.
    const auto fitted = [this] {
        const QSize size = m_view->viewport()->size();
        return std::min(size.width() / 400.0, size.height() / 300.0) * 100;
    };
    EXPECT_NEAR(m_view->GetCurrentScalePercent(), fitted(), 1e-9);
    // Scroll bars take space from the viewport, whose size is what the fit is computed from, so a
    // fitted view has to keep them off.
    EXPECT_EQ(m_view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    m_view->resize(320, 200);
    // Resizing a window that is already shown may take effect only once events are processed,
    // hence the wait before measuring.
    ASSERT_TRUE(WaitFor([&] { return m_view->width() == 320; }));
    EXPECT_NEAR(m_view->GetCurrentScalePercent(), fitted(), 1e-9);
    EXPECT_EQ(Tip(), nullptr);

    // Zoomed in beyond the viewport: scroll bars, hand mode possible, the hand tip on the manager.
    QSignalSpy dragPossible(m_view->GetEmitter(), &ScalableViewEmitter::enableDragMode);
    m_view->ScaleToPercent(300);
    EXPECT_EQ(m_view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(m_view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The spy was created after the fits, so this single signal comes from zooming in. The
    // assertion also protects the access to the first entry below.
    ASSERT_EQ(dragPossible.count(), 1);
    EXPECT_TRUE(dragPossible.at(0).at(0).toBool());
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(Tip()->Provider()->GetSettingsName(), "WorkspaceViewDragToolTip");
    EXPECT_TRUE(Tip()->Provider()->GetDescription().contains(":/Tirvane/ToolTip/Icons/hand.png"));

    // Resizing in free zoom only re-evaluates the scroll bars.
    m_view->resize(330, 210);
    ASSERT_TRUE(WaitFor([&] { return m_view->width() == 330; }));
    // The same kind of resize that refitted the view above now leaves the zoom alone, because
    // ScaleToPercent ended the fit.
    EXPECT_NEAR(m_view->GetCurrentScalePercent(), 300, 1e-9);

    // A scene without area cannot be fitted.
    m_scene.setSceneRect(0, 0, 0, 0);
    // Fitting divides by the scene's width and height, which are both zero here; the request has
    // to be dropped with the zoom kept at 300.
    m_view->ScaleToFit(true);
    EXPECT_NEAR(m_view->GetCurrentScalePercent(), 300, 1e-9);
}

// Checks the order of precedence for input: hand mode keeps events from the tool, the tool comes
// before the view's own keys, and a consumed event goes no further.
TEST_F(WorkspaceViewTest, InputReachesTheToolFirstAndAConsumedEventStops)
{
    // The signal's argument tells the direction: false for the left bracket, true for the right
    // one.
    QSignalSpy brush(m_view.get(), &WorkspaceView::changeBrushSize);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick}) {
        QMouseEvent event(type, QPointF(20, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->viewport(), &event);
    }
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_view.get(), &leave);
    const std::vector<std::string> expected = {"press", "move", "release", "double", "leave"};
    EXPECT_EQ(Tool().log, expected);

    // Brush keys only when the tool did not consume them; a tool that throws counts as not consuming.
    struct Case
    {
        bool consume;
        bool raise;
        bool hand;
        std::vector<bool> brushSignals;
    };
    // The third row also requires the view to catch the tool's exception, as Qt does not support
    // exceptions leaving an event handler. In the last row hand mode keeps the keys away from the
    // tool and from the brush size.
    const Case cases[] = {
        {false, false, false, {false, true}},
        {true, false, false, {}},
        {false, true, false, {false, true}},
        {false, false, true, {}},
    };
    for (const Case& c : cases) {
        Tool().consume = c.consume;
        Tool().raise = c.raise;
        Tool().log.clear();
        m_view->SetDragMode(c.hand);
        brush.clear();
        Key(QEvent::KeyPress, Qt::Key_BracketLeft);
        Key(QEvent::KeyPress, Qt::Key_BracketRight);
        std::vector<bool> got;
        for (const QList<QVariant>& arguments : brush)
            got.push_back(arguments.at(0).toBool());
        EXPECT_EQ(got, c.brushSignals) << c.consume << c.raise << c.hand;
        // The log stays empty exactly when hand mode is on. In the throwing case it still has
        // entries, since the tool logs before it throws.
        EXPECT_EQ(Tool().log.empty(), c.hand);
    }
    // The last case left hand mode on, in which Escape would not reach the tool. The log is
    // cleared only after this call, because leaving hand mode makes the tool update its cursor,
    // which it logs.
    m_view->SetDragMode(false);
    Tool().consume = false;
    Tool().raise = false;
    Tool().log.clear();
    Key(QEvent::KeyPress, Qt::Key_Escape);
    // The tool is offered Escape as an ordinary key first. Since it does not consume it, the view
    // then cancels the drawing.
    EXPECT_EQ(Tool().log, (std::vector<std::string>{"key 16777216", "cancel"}));

    // The tool paints over the viewport after the scene, in hand mode too.
    m_view->SetDragMode(true);
    const int paints = Tool().paints;
    // repaint() paints before it returns, unlike update(), so the count can be compared right
    // away. The number of paints is not fixed, so the check only asks for more than before.
    m_view->viewport()->repaint();
    EXPECT_GT(Tool().paints, paints);
}

TEST_F(WorkspaceViewTest, SpaceSwitchesToHandModeOnlyWhenPanningIsPossible)
{
    SetLimits(5, 1000, 10);
    // The test stands in for the listener that answers the view's request by setting the mode.
    // Writing into the tool's log puts mode switches and tool events on one timeline, so their
    // order can be checked.
    QObject::connect(m_view->GetEmitter(), &ScalableViewEmitter::activateDragMode, m_view.get(),
                     [this](bool on) {
                         Tool().log.push_back(on ? "hand on" : "hand off");
                         m_view->SetDragMode(on);
                     });
    // The image fits: Space does nothing.
    m_view->ScaleToFit(true);
    Key(QEvent::KeyPress, Qt::Key_Space);
    // The tool still sees the key, but no "hand on" follows because a fitted image leaves nothing
    // to pan.
    EXPECT_EQ(Tool().log, (std::vector<std::string>{"key 32"}));

    // Larger, with the left button down: the stroke ends, hand mode starts, the pan starts.
    m_view->ScaleToPercent(300);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    Tool().log.clear();
    Key(QEvent::KeyPress, Qt::Key_Space);
    // The repeat of the held key must leave no trace: the expected log has one "key 32" and one
    // "hand on".
    Key(QEvent::KeyPress, Qt::Key_Space, true);
    // The tool receives its release before hand mode begins. Otherwise its stroke would stay open,
    // because hand mode keeps the later mouse events from it.
    EXPECT_EQ(Tool().log, (std::vector<std::string>{"key 32", "release", "hand on"}));
    EXPECT_EQ(m_view->dragMode(), QGraphicsView::ScrollHandDrag);

    // The release while the button is still down gives the drag back to the tool.
    Tool().log.clear();
    Key(QEvent::KeyRelease, Qt::Key_Space, true);
    Key(QEvent::KeyRelease, Qt::Key_Space);
    // The repeated release is ignored. The real one leaves hand mode first, then the tool
    // refreshes its cursor and gets a press, so the button that is still down starts a new stroke.
    EXPECT_EQ(Tool().log, (std::vector<std::string>{"hand off", "cursor", "press"}));
    EXPECT_EQ(m_view->dragMode(), QGraphicsView::NoDrag);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
}

TEST_F(WorkspaceViewTest, TheContextMenuOpensAtOnceOrDelayedAndNeverInHandMode)
{
    MenuWindow window;
    m_view->SetWorkspaceWindow(&window);
    // Attaching the window is what makes the view pass its menu to EditContextMenuSetup, so the
    // pointer must be filled by now.
    ASSERT_NE(window.menu, nullptr);
    EXPECT_EQ(window.menu->objectName(), "workspaceContextMenu");

    int opened = 0;
    QVariant positionWhileOpen;
    // Closes the menu whenever it shows, noting what it carried.
    QTimer watcher;
    // The checks expect the count to have risen as soon as the right click returns, so the timer
    // has to fire while the open menu is still being handled. Closing the menu here is what lets
    // the click return. The position is read at this moment because it is gone after closing.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (window.menu->isVisible()) {
            ++opened;
            positionWhileOpen = window.menu->property(PropertyConstants::MENU_POSITION);
            window.menu->close();
        }
    });
    watcher.start(5);
    const auto rightClick = [&](QPoint position) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, position,
                                m_view->viewport()->mapToGlobal(position));
        QCoreApplication::sendEvent(m_view->viewport(), &event);
    };

    // Panning impossible: at once, with the position relative to the scene.
    SetLimits(5, 1000, 10);
    m_view->ScaleToFit(true);
    // The point (100, 150) in a scene of 400 by 300 is a quarter across and half way down, which
    // gives the 0.25 and 0.5 expected below. Converting to whole viewport pixels costs a little
    // accuracy, hence the tolerance.
    const QPoint click = m_view->mapFromScene(QPointF(100, 150));
    rightClick(click);
    EXPECT_EQ(opened, 1);
    const QPointF position = positionWhileOpen.toPointF();
    EXPECT_NEAR(position.x(), 0.25, 0.02);
    EXPECT_NEAR(position.y(), 0.5, 0.02);
    // The position belongs to one opening of the menu and is removed afterwards, so a later use
    // cannot pick up an old click.
    EXPECT_FALSE(window.menu->property(PropertyConstants::MENU_POSITION).isValid());

    // Hand mode: never.
    m_view->SetDragMode(true);
    rightClick(click);
    EXPECT_EQ(opened, 1);
    m_view->SetDragMode(false);

    // A tool that takes the request keeps the menu shut.
    Tool().consume = true;
    rightClick(click);
    EXPECT_EQ(opened, 1);
    Tool().consume = false;

    // Panning possible: only after the delay.
    m_view->ScaleToPercent(300);
    rightClick(QPoint(20, 20));
    // Straight after the click the menu must still be closed. The wait below processes events,
    // which lets both the delay and the watcher's timer run.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(WaitFor([&] { return opened == 2; }));
}

// A picture whose every pixel differs from its neighbours, crossed by black one-pixel lines.
QImage LinedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Columns 3, 10, 17 and rows 2, 7, 12 and so on are black. Elsewhere red changes by 37
            // per column and green by 53 per row, both wrapped into 40 to 239: columns 0, 1, 2
            // have red 40, 77, 114. Blue is 255 there, so such a pixel is not mistaken for a line,
            // and a shift by one pixel or any blending shows up.
            const bool line = x % 7 == 3 || y % 5 == 2;
            image.setPixel(x, y, line ? qRgb(0, 0, 0) : qRgb(40 + (x * 37) % 200, 40 + (y * 53) % 200, 255));
        }
    return image;
}

// A view over one canvas showing a fixed picture.
class WorkspaceViewPictureTest : public ::testing::Test
{
protected:
    void Show(const QImage& picture, const QSize& size)
    {
        StartRuntime();
        m_picture = picture;
        m_canvas = new CanvasItem(m_utils, Util::ImageUtils::ImageToFrame(picture), nullptr);
        m_scene.addItem(m_canvas);
        CanvasItem::SetSceneRect(&m_scene, *m_canvas->GetCurrentFrame()->GetFrameInfo());
        m_view = std::make_unique<WorkspaceView>();
        // Without a frame the viewport has the full size of the widget, so the sizes chosen by the
        // tests are the ones the picture is centred in.
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->resize(size);
        m_view->setScene(&m_scene);
        m_view->SetRestrictionForScale(IScalableView::ScaleMaximum, 1000);
        m_view->SetRestrictionForScale(IScalableView::ScaleMinimum, 5);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void TearDown() override
    {
        // The view is destroyed before the item it shows. removeItem then hands ownership back to
        // the caller, so the item is deleted here and not a second time by the scene. The pointer
        // is null if Show was not called.
        m_view.reset();
        if (m_canvas) {
            m_scene.removeItem(m_canvas);
            delete m_canvas;
        }
    }

    // Compares every viewport pixel the picture covers with the picture pixel that should land there;
    // returns how many differ (the first few are reported).
    int WrongPixels(int factor)
    {
        const QImage shown = m_view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The viewport transform includes scrolling, so its offsets give the viewport position of
        // the scene's origin, where the picture starts.
        const QTransform transform = m_view->viewportTransform();
        const double dx = transform.dx();
        const double dy = transform.dy();
        EXPECT_EQ(dx, std::round(dx)) << "the picture starts between screen pixels";
        EXPECT_EQ(dy, std::round(dy)) << "the picture starts between screen pixels";
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                // Rounding must go down and not towards zero. With an offset of 5 and a factor of
                // 2, screen column 4 gives -0.5, which floor turns into -1, outside the picture; a
                // plain cast would make it 0 and compare background with the first column.
                const int px = static_cast<int>(std::floor((x - dx) / factor));
                const int py = static_cast<int>(std::floor((y - dy) / factor));
                if (px < 0 || py < 0 || px >= m_picture.width() || py >= m_picture.height())
                    continue;
                // The counter is raised only for pixels that differ and counts them all; the
                // comparison with 3 limits only how many are reported.
                if (shown.pixel(x, y) != m_picture.pixel(px, py) && ++wrong <= 3)
                    ADD_FAILURE() << "screen (" << x << ", " << y << ") shows " << std::hex
                                  << shown.pixel(x, y) << " for picture (" << std::dec << px << ", " << py
                                  << ") " << std::hex << m_picture.pixel(px, py);
            }
        }
        return wrong;
    }

    Util::ImageUtils m_utils;
    QGraphicsScene m_scene;
    CanvasItem* m_canvas = nullptr;
    QImage m_picture;
    std::unique_ptr<WorkspaceView> m_view;
};

TEST_F(WorkspaceViewPictureTest, WholeNumberZoomsShowEveryPixelExactly)
{
    Show(LinedPicture(151, 97), QSize(200, 150));
    // The sizes cover even and odd remainders around the picture. In a width of 200 it leaves 200
    // - 151 = 49, so exact centring would start it at 24.5, between two screen pixels; 201 leaves
    // 50 and a whole 25. The last size is smaller than the picture and needs scrolling even at 100
    // percent.
    const QSize sizes[] = {{200, 150}, {201, 151}, {440, 333}, {97, 64}};
    for (const QSize& size : sizes) {
        m_view->resize(size);
        for (const int percent : {100, 200, 300}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " at " << percent);
            // Coming from an uneven zoom, as the zoom steps do, leaves the scale a hair off the whole number.
            m_view->ScaleToPercent(37.3);
            m_view->ScaleToPercent(percent);
            EXPECT_EQ(WrongPixels(percent / 100), 0);
            // Scrolled by odd amounts, where there is room.
            QScrollBar* across = m_view->horizontalScrollBar();
            QScrollBar* down = m_view->verticalScrollBar();
            // setValue keeps to the bar's range, so where there is nothing to scroll this and the
            // next line change nothing. A range of 0 to 255 would give 255 / 3 + 1 = 86.
            across->setValue(across->minimum() + (across->maximum() - across->minimum()) / 3 + 1);
            down->setValue(down->maximum() - 7);
            EXPECT_EQ(WrongPixels(percent / 100), 0) << "after scrolling";
        }
        m_view->ScaleToPercent(100);
    }
}

TEST_F(WorkspaceViewPictureTest, HandModeFollowsThePointerExactly)
{
    // The picture is large enough that a drag of 100 pixels from its centre does not reach an
    // edge. At 37.5 percent it is still 600 by 487 pixels in a window of 301 by 221, which leaves
    // more than 130 pixels on each side.
    Show(LinedPicture(1600, 1300), QSize(301, 221));
    // A frame shifts the viewport inside the view, so mixing up the coordinates of the two would
    // show as a wrong distance.
    m_view->setFrameShape(QFrame::StyledPanel);
    m_view->setLineWidth(3);
    QObject::connect(m_view->GetEmitter(), &ScalableViewEmitter::activateDragMode, m_view.get(),
                     [this](bool on) { m_view->SetDragMode(on); });
    const auto send = [this](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
        const QPoint global = m_view->viewport()->mapToGlobal(at);
        // The real cursor moves along with the event, so code that reads the global cursor and
        // code that reads the event see the same position.
        QCursor::setPos(global);
        QMouseEvent event(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->viewport(), &event);
    };
    const auto key = [this](QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view.get(), &event);
    };
    struct Case
    {
        const char* name;
        int dx, dy;
    } const cases[] = {{"right", 1, 0}, {"left", -1, 0}, {"down", 0, 1}, {"up", 0, -1}, {"diagonal", 1, 1}};
    for (const bool byKey : {false, true}) {
        for (const double percent : {100.0, 200.0, 300.0, 150.0, 37.5}) {
            m_view->ScaleToPercent(percent);
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << c.name << " at " << percent
                                                << (byKey ? ", Space held after the press" : ", hand tool"));
                // Centring again for each direction keeps the drags from adding up until the
                // scroll range ends.
                m_view->centerOn(800, 650);
                const QPointF anchor(800, 650);
                const QPoint before = m_view->mapFromScene(anchor);
                const QPoint start(150, 110);
                // The two ways differ in order: with the key, the button goes down first and hand
                // mode takes over a press already under way; with the hand tool, the mode is set
                // before the press.
                if (byKey) {
                    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
                    key(QEvent::KeyPress);
                    ASSERT_EQ(m_view->dragMode(), QGraphicsView::ScrollHandDrag);
                } else {
                    m_view->SetDragMode(true);
                    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
                }
                // The pointer travels in single pixels, so a rounding error per move would build
                // up over the 100 moves and not stay hidden within one.
                for (int i = 1; i <= 100; ++i)
                    send(QEvent::MouseMove, start + QPoint(c.dx * i, c.dy * i), Qt::LeftButton);
                send(QEvent::MouseButtonRelease, start + QPoint(c.dx * 100, c.dy * 100), Qt::NoButton);
                if (byKey)
                    key(QEvent::KeyRelease);
                else
                    m_view->SetDragMode(false);
                // The picture has to move by exactly the pointer's path, without tolerance. For
                // "left" the anchor ends at 100 pixels less in x and the same y.
                EXPECT_EQ(m_view->mapFromScene(anchor) - before, QPoint(c.dx * 100, c.dy * 100));
            }
        }
    }
}

// Over real documents.
class WorkspaceViewDocumentTest : public ProviderFixture
{
protected:
    std::shared_ptr<IWorkspaceController> Open(const QString& name)
    {
        // The controller is created on this fixture's provider, so controllers made here have to
        // be released before the provider goes; the tests do so by holding them in local
        // variables.
        return WorkspaceController::Create(*m_documents, ioPath(Image(name)), std::string());
    }
    void SetUp() override
    {
        ProviderFixture::SetUp();
        m_documents = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
    }
    void TearDown() override
    {
        // Teardown mirrors SetUp: the provider goes before the base fixture takes down what it was
        // created on.
        m_documents.reset();
        ProviderFixture::TearDown();
    }

    std::unique_ptr<WorkspaceControllerProvider> m_documents;
};

TEST_F(WorkspaceViewDocumentTest, ANewDocumentEndsHandModeBeforeItsToolExistsAndListenersEndWithTheView)
{
    const auto tools = std::make_shared<ScriptedProvider>();
    auto view = std::make_unique<WorkspaceView>();
    view->Initialize(tools);
    QSignalSpy dragPossible(view->GetEmitter(), &ScalableViewEmitter::enableDragMode);
    // -1 means that the tool has not been requested yet. Only the first request stores the count,
    // so 1 proves that the signal came before it, and a request that never happens fails the check
    // too.
    int signalsBeforeTool = -1;
    tools->onRequest = [&] {
        if (signalsBeforeTool < 0)
            signalsBeforeTool = dragPossible.count();
    };

    const std::shared_ptr<IWorkspaceController> first = Open("first");
    const std::shared_ptr<IWorkspaceController> second = Open("second");
    view->SetWorkspaceController(first);
    EXPECT_EQ(signalsBeforeTool, 1);
    ASSERT_EQ(dragPossible.count(), 1);
    EXPECT_FALSE(dragPossible.at(0).at(0).toBool());

    // The view stops listening to the first document on the change, and to the second when it goes.
    view->SetWorkspaceController(second);
    // Both documents outlive the view, so a listener left on either of them would be called for a
    // destroyed object by the announcements below. The test passes by getting through them.
    view.reset();
    AnnounceShape(*first);
    AnnounceShape(*second);
}

// A fit takes in the room the scene asks for around the image (the larger of two opposite margins on
// both sides, the image in the middle), and a fitted view fits again when the room changes, or the image
// while some room is asked for; a view in free zoom keeps its zoom.
TEST_F(WorkspaceViewDocumentTest, AFitTakesInTheRoomTheSceneAsksForAroundTheImage)
{
    auto view = std::make_unique<WorkspaceView>();
    view->resize(400, 300);
    view->show();
    const std::shared_ptr<IWorkspaceController> document = Open("document");
    auto* scene = dynamic_cast<WorkspaceScene*>(document->GetScene());
    ASSERT_NE(scene, nullptr);
    view->setScene(scene);
    view->SetWorkspaceController(document);
    view->SetRestrictionForScale(IScalableView::ScalePolicy(2), 1);
    view->SetRestrictionForScale(IScalableView::ScalePolicy(1), 1000);
    view->ScaleToFit(true);
    // No margins are set yet, so the scene rectangle is the image alone and serves as the base for
    // the expected sizes.
    const QSizeF image = scene->sceneRect().size();
    ASSERT_FALSE(image.isEmpty());
    const auto fitted = [&view](const QSizeF& size) {
        const QSize port = view->viewport()->size();
        return std::min(port.width() / size.width(), port.height() / size.height()) * 100;
    };
    EXPECT_NEAR(view->GetCurrentScalePercent(), fitted(image), 1e-9);

    const struct
    {
        QMarginsF room;
        // In the second case the margins are left 5, top 0, right 60, bottom 30. The larger of
        // each pair counts on both sides, so the width grows by 2 * 60 = 120 and the height by 2 *
        // 30 = 60. The empty margins at the end lead back to the plain image.
        QSizeF fitted;
    } cases[] = {
        {QMarginsF(20, 10, 20, 10), image + QSizeF(40, 20)},
        {QMarginsF(5, 0, 60, 30), image + QSizeF(120, 60)},
        {QMarginsF(), image},
    };
    for (const auto& c : cases) {
        scene->SetFitMargins(c.room);
        // No new call to ScaleToFit is made: setting the margins alone has to refit a view that is
        // fitting.
        EXPECT_NEAR(view->GetCurrentScalePercent(), fitted(c.fitted), 1e-9) << c.room.left();
        EXPECT_TRUE(view->IsFitting());
        const QPoint middle = view->mapFromScene(scene->sceneRect().center());
        // The image stays centred even with unequal margins. One pixel of tolerance covers the
        // rounding to whole viewport positions.
        EXPECT_NEAR(middle.x(), view->viewport()->width() / 2.0, 1.0);
        EXPECT_NEAR(middle.y(), view->viewport()->height() / 2.0, 1.0);
    }

    // Another image while room is asked for: fitted with the room.
    scene->SetFitMargins(QMarginsF(30, 30, 30, 30));
    const QRectF larger(0, 0, image.width() * 2, image.height() * 2);
    scene->setSceneRect(larger);
    // The margins are in scene units and do not grow with the image: the doubled size gets 30 + 30
    // = 60 added in each direction.
    EXPECT_NEAR(view->GetCurrentScalePercent(), fitted(larger.size() + QSizeF(60, 60)), 1e-9);

    // Zoomed in on the image, the room changes nothing.
    scene->setSceneRect(QRectF(QPointF(0, 0), image));
    scene->SetFitMargins(QMarginsF());
    // At one and a half times the fit the image reaches beyond the viewport, so the user is
    // looking at a part of it and new margins must not take that away.
    const double zoomedIn = fitted(image) * 1.5;
    view->ScaleToPercent(zoomedIn);
    scene->SetFitMargins(QMarginsF(10, 10, 10, 10));
    EXPECT_NEAR(view->GetCurrentScalePercent(), zoomedIn, 1e-9);
    EXPECT_FALSE(view->IsFitting());
    // The whole image shown without the room: the view zooms out to show both, and fits from then on.
    scene->SetFitMargins(QMarginsF());
    // At nine tenths of the fit the whole image is visible with a narrow border, too narrow for
    // the margins of 40 that follow. That is the case in which the view gives up the free zoom.
    view->ScaleToPercent(fitted(image) * 0.9);
    scene->SetFitMargins(QMarginsF(40, 40, 40, 40));
    EXPECT_NEAR(view->GetCurrentScalePercent(), fitted(image + QSizeF(80, 80)), 1e-9);
    EXPECT_TRUE(view->IsFitting());
    // The whole image and its room shown: nothing to do.
    view->ScaleToPercent(fitted(image + QSizeF(80, 80)) * 0.5);
    // Half the fit for 80 extra units shows more than the image with the 40 extra units asked for
    // now. Nothing is hidden, so the view neither zooms in nor starts fitting.
    scene->SetFitMargins(QMarginsF(20, 20, 20, 20));
    EXPECT_NEAR(view->GetCurrentScalePercent(), fitted(image + QSizeF(80, 80)) * 0.5, 1e-9);
}

// The early picture of an opening file covers the whole image's size in scene coordinates, fitted and
// never enlarged, and is painted at once; the document's own scene replaces it, and an open that gives no
// document leaves the view empty.
TEST_F(WorkspaceViewDocumentTest, TheEarlyPictureShowsUntilTheDocumentArrives)
{
    auto view = std::make_unique<WorkspaceView>();
    view->resize(400, 300);
    view->show();
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    struct Case
    {
        QSize size;
        double scale;
    };
    // A scale of 0 means that no exact value is expected, only that the picture fits: 1600 by 800
    // has to shrink to about a quarter. The small image could be enlarged nearly four times in
    // this view but must stay at exactly 1.
    for (const Case& c : {Case{QSize(1600, 800), 0.0}, Case{QSize(100, 50), 1.0}}) {
        view->ShowOpeningPreview(picture, c.size);
        ASSERT_TRUE(view->IsShowingOpeningPreview());
        EXPECT_EQ(view->sceneRect(), QRectF(QPointF(0, 0), QSizeF(c.size)));
        const QRectF shown = view->mapFromScene(view->sceneRect()).boundingRect();
        if (c.scale > 0)
            EXPECT_NEAR(view->transform().m11(), c.scale, 1e-9);
        else
            EXPECT_LE(shown.width(), view->viewport()->width() + 1);
        const QImage painted = view->viewport()->grab().toImage();
        // The small picture is stretched over the full size of the image, so its colour must be
        // found at the centre of the scene in both cases.
        EXPECT_EQ(painted.pixelColor(view->mapFromScene(view->sceneRect().center())), QColor(10, 200, 30));
    }

    const std::shared_ptr<IWorkspaceController> document = Open("document");
    auto* scene = dynamic_cast<QGraphicsScene*>(document->GetScene());
    ASSERT_NE(scene, nullptr);
    view->setScene(scene);
    view->SetWorkspaceController(document);
    EXPECT_FALSE(view->IsShowingOpeningPreview());
    EXPECT_EQ(view->scene(), scene);

    view->ShowOpeningPreview(picture, QSize(800, 400));
    // An empty controller stands for an open that gave no document: the early picture is withdrawn
    // and no scene takes its place.
    view->SetWorkspaceController({});
    EXPECT_FALSE(view->IsShowingOpeningPreview());
    EXPECT_EQ(view->scene(), nullptr);
}

// Records what the viewport of a view shows at each of its paints: the early picture or not.
class PreviewPaintRecorder : public QObject
{
public:
    explicit PreviewPaintRecorder(WorkspaceView& view) : m_view(view)
    {
        view.viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An event filter runs before the viewport handles the event, so this notes the state with
        // which the paint begins. Passing the event on to the base class lets the paint go ahead.
        if (watched == m_view.viewport() && event->type() == QEvent::Paint)
            paints.push_back(m_view.IsShowingOpeningPreview());
        return QObject::eventFilter(watched, event);
    }

    std::vector<bool> paints;

private:
    WorkspaceView& m_view;
};

// The command line's file opens as the main window shows, before the window is on screen, and the open
// holds the event loop: the early picture still reaches the screen before the open goes on. A hidden
// view waits for nothing and handles no events.
TEST_F(WorkspaceViewDocumentTest, TheEarlyPictureReachesAWindowJustShownBeforeTheOpenGoesOn)
{
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));

    auto view = std::make_unique<WorkspaceView>();
    view->resize(400, 300);
    PreviewPaintRecorder recorder(*view);
    bool queuedRan = false;
    // A timer of zero fires as soon as events are processed, so the flag reveals whether the call
    // below ran the event loop.
    QTimer::singleShot(0, [&queuedRan] { queuedRan = true; });
    view->ShowOpeningPreview(picture, QSize(1600, 800));
    EXPECT_TRUE(recorder.paints.empty());
    EXPECT_FALSE(queuedRan);

    view->show();
    ASSERT_NE(view->windowHandle(), nullptr);
    // No events have been handled since show(), so the window is not on screen yet. This is the
    // precondition that makes the next call meaningful.
    ASSERT_FALSE(view->windowHandle()->isExposed());
    view->ShowOpeningPreview(picture, QSize(1600, 800));
    // Nothing but the call above could have processed the expose event, so the view itself must
    // have waited for the window to appear.
    EXPECT_TRUE(view->windowHandle()->isExposed());
    ASSERT_FALSE(recorder.paints.empty());
    // Only the last paint has to show the early picture; how many paints came before it is left
    // open.
    EXPECT_TRUE(recorder.paints.back());
    const QImage painted = view->viewport()->grab().toImage();
    EXPECT_EQ(painted.pixelColor(view->mapFromScene(view->sceneRect().center())), QColor(10, 200, 30));
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
