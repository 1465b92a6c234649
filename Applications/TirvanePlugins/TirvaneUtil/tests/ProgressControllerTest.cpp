// The progress controller turns reports from any thread into an ordered series of calls on its view on
// the interface thread; the progress-bar controller picks the view a tool asks for.
#include "TirvaneUtilTestEnvironment.h"
#include "ToolIdAnswer.h"

#include <Testing/WorkspaceControllerFake.h>

#include <TirvaneUtil/UI/ProgressBar/CompactProgressBar.h>
#include <TirvaneUtil/UI/ProgressBar/IProgressBar.h>
#include <TirvaneUtil/UI/ProgressBar/ProgressBar.h>
#include <TirvaneUtil/UI/ProgressBar/ProgressBarController.h>
#include <TirvaneUtil/UI/ProgressBar/ProgressController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Progress/IProgressObserver.h>
#include <BaseRuntime/Progress/ProgressControllerStub.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsView>
#include <QPointer>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// A view that writes down every call it receives, as "OnStarted", "SetValue(33)" and so on.
class RecordingProgressBar : public IProgressBar
{
public:
    // The controller gets the view's address during construction. The list of calls is declared
    // before it, so it already exists then.
    RecordingProgressBar() : m_controller(new ProgressController(this)) {}
    // Others may hold references to the controller beyond the view's life. Detaching it here keeps
    // it from calling a view that is gone.
    ~RecordingProgressBar() override { m_controller->ResetProgressBar(nullptr); }

    void OnStarted() override { calls.push_back("OnStarted"); }
    void OnFinished(Core::NotifyEvent event) override
    {
        calls.push_back("OnFinished(" + std::to_string(static_cast<int>(event)) + ")");
    }
    void SetValue(int percent) override { calls.push_back("SetValue(" + std::to_string(percent) + ")"); }
    SP<Core::IProgressController> GetProgressController() const override
    {
        // The caller gets a reference of its own, which can keep the controller alive after the
        // view has been destroyed.
        return SP<Core::IProgressController>(m_controller.get());
    }
    void SetInfiniteProgress(bool infinite) override
    {
        calls.push_back(std::string("SetInfiniteProgress(") + (infinite ? "true" : "false") + ")");
    }

    // Gives the concrete type for the calls made directly in the tests. The reference does not
    // extend the controller's life, so it must not be used after the view is gone unless another
    // reference is held.
    ProgressController& Controller() { return *m_controller; }

    std::vector<std::string> calls;

private:
    SP<ProgressController> m_controller;
};

// Notes each stop state it is told, repeats included, so a test can check how often it was told as
// well as what.
class RecordingObserver : public Core::IProgressObserver
{
public:
    void OnStopChanged(bool stop) override
    {
        // An observer is told by whoever changes the stop state, which may be any reporting
        // thread.
        std::lock_guard<std::mutex> lock(mutex);
        told.push_back(stop);
    }
    std::mutex mutex;
    std::vector<bool> told;
};

using Calls = std::vector<std::string>;

// 2/3 is 66.7 % and gives 67, and the exact half of 1/200 = 0.5 % goes up to 1. Plain integer
// division would give 66 and 0.
TEST(ProgressControllerTest, PercentagesAreRoundedToTheNearestWhole)
{
    struct Case
    {
        long long progress;
        long long maximum;
        int percent;
    };
    for (const Case& c : {Case{1, 3, 33}, Case{2, 3, 67}, Case{1, 200, 1}, Case{3, 3, 100}, Case{0, 7, 0}})
        EXPECT_EQ(ProgressController::Percent(c.progress, c.maximum), c.percent)
            << c.progress << "/" << c.maximum;
    // A maximum of zero has no percentage. The negative result lies outside 0 to 100, so a caller
    // can tell it from real progress, and no division by zero takes place.
    EXPECT_LT(ProgressController::Percent(5, 0), 0);
}

// Both orders lead to the same values and the same end; just the first two calls change places,
// since each is forwarded when its own report comes in. No SetValue(0) is sent at the start,
// because a new view has no old value to clear.
TEST(ProgressControllerTest, ARunShowsOnceStartAndMaximumAreBothKnownInEitherOrder)
{
    struct Case
    {
        const char* name;
        bool maximumFirst;
        Calls expected;
    };
    const Case cases[] = {
        {"start first",
         false,
         {"OnStarted", "SetInfiniteProgress(false)", "SetValue(33)", "SetValue(67)", "SetValue(100)",
          "OnFinished(2)"}},
        {"maximum first",
         true,
         {"SetInfiniteProgress(false)", "OnStarted", "SetValue(33)", "SetValue(67)", "SetValue(100)",
          "OnFinished(2)"}},
    };
    for (const Case& c : cases) {
        RecordingProgressBar view;
        ProgressController& controller = view.Controller();
        if (c.maximumFirst)
            controller.SetMaximum(3);
        controller.Notify(Core::NotifyStarted);
        if (!c.maximumFirst)
            controller.SetMaximum(3);
        for (int step = 1; step <= 3; ++step) {
            // Steps 1 to 3 of 3 give 33, 67 and 100. Without the delivery inside the loop the
            // waiting calls would run after the last step and the values in between would be lost.
            controller.SetProgress(step);
            Testing::Deliver();  // a waiting value call shows the percentage of the moment it runs
        }
        controller.Notify(Core::NotifyFinished);
        Testing::Deliver();
        EXPECT_EQ(view.calls, c.expected) << c.name;
    }
}

// Counting 1000 steps one by one would flood the view with calls, so a value is forwarded when the
// rounded percentage changes. Four steps make 0.4 %, which rounds to 0, and six more make 10 of
// 1000, which is 1 %.
TEST(ProgressControllerTest, StepsThatKeepThePercentageForwardNothing)
{
    RecordingProgressBar view;
    ProgressController& controller = view.Controller();
    controller.SetMaximum(1000);
    controller.Notify(Core::NotifyStarted);
    for (int step = 0; step < 4; ++step)
        controller.IncProgress(1);  // 0.4 % at most: still 0
    controller.IncProgress(6);      // 1 %
    Testing::Deliver();
    EXPECT_EQ(view.calls, (Calls{"SetInfiniteProgress(false)", "OnStarted", "SetValue(1)"}));
}

// Goes through three histories that differ in what is left of the maximum when a start arrives:
// none was ever given, one was left by a run that never started, and one was used up by a run that
// was shown.
TEST(ProgressControllerTest, AStartWithoutMaximumShowsOnlyWhenAMaximumIsLeftFromARunNeverShown)
{
    RecordingProgressBar fresh;
    // The start alone is held back until a maximum says how to show it.
    fresh.Controller().Notify(Core::NotifyStarted);
    Testing::Deliver();
    EXPECT_TRUE(fresh.calls.empty());

    // The maximum of a run whose start never came stays and shows the next run at once.
    RecordingProgressBar leftOver;
    leftOver.Controller().SetMaximum(4);
    leftOver.Controller().Notify(Core::NotifyFinished);
    leftOver.Controller().Notify(Core::NotifyStarted);
    Testing::Deliver();
    // The end of the unstarted run is forwarded before the new start, so the view sees an
    // OnFinished first. The maximum is not announced again for the second run.
    EXPECT_EQ(leftOver.calls, (Calls{"SetInfiniteProgress(false)", "OnFinished(2)", "OnStarted"}));

    // A run that was shown used its maximum up.
    RecordingProgressBar shown;
    shown.Controller().SetMaximum(4);
    shown.Controller().Notify(Core::NotifyStarted);
    shown.Controller().Notify(Core::NotifyFinished);
    Testing::Deliver();
    // Drops the calls of the first run, so anything found below comes from the second start.
    shown.calls.clear();
    shown.Controller().Notify(Core::NotifyStarted);
    Testing::Deliver();
    EXPECT_TRUE(shown.calls.empty());
}

// The first run leaves the percentage at 100, which would otherwise stay on show until the first
// step of the next run.
TEST(ProgressControllerTest, ASecondRunAfterOneThatEndedAtAHundredStartsFromZero)
{
    RecordingProgressBar view;
    ProgressController& controller = view.Controller();
    controller.Notify(Core::NotifyStarted);
    controller.SetMaximum(2);
    controller.SetProgress(2);
    controller.Notify(Core::NotifyFinished);
    Testing::Deliver();
    // The first run's calls are covered elsewhere; clearing them leaves the order of the second
    // run to compare.
    view.calls.clear();

    controller.Notify(Core::NotifyStarted);
    controller.SetMaximum(2);
    Testing::Deliver();
    // The zero comes before OnStarted, so the view does not appear with the old 100 in it.
    EXPECT_EQ(view.calls, (Calls{"SetValue(0)", "OnStarted", "SetInfiniteProgress(false)"}));
}

// The end is not held back as a lone start is. A view must therefore accept OnFinished without an
// earlier OnStarted, and it learns from the event how the run ended.
TEST(ProgressControllerTest, EndEventsReachTheViewEvenForARunNeverStarted)
{
    for (Core::NotifyEvent event : {Core::NotifyFinished, Core::NotifyStopped, Core::NotifyFailed}) {
        RecordingProgressBar view;
        view.Controller().Notify(event);
        Testing::Deliver();
        EXPECT_EQ(view.calls, (Calls{"OnFinished(" + std::to_string(static_cast<int>(event)) + ")"}));
    }
}

TEST(ProgressControllerTest, AnUnknownAmountOfWorkPutsTheViewInItsIndefiniteModeAndForwardsNoValue)
{
    RecordingProgressBar view;
    ProgressController& controller = view.Controller();
    controller.Notify(Core::NotifyStarted);
    // Zero stands for an amount of work that is not known. It still counts as a maximum, so the
    // run is shown at once.
    controller.SetMaximum(0);
    // Neither a set nor an added progress has a percentage here, so neither may reach the view.
    controller.SetProgress(5);
    controller.IncProgress(5);
    Testing::Deliver();
    EXPECT_EQ(view.calls, (Calls{"OnStarted", "SetInfiniteProgress(true)"}));
}

// Observers are told at each Notify and at each SetStop, with the state after the call: false at
// the start, true at the stop and false again once the run has reported its end.
TEST(ProgressControllerTest, AStopStandsUntilTheNextNotifyAndEveryObserverIsTold)
{
    RecordingProgressBar view;
    ProgressController& controller = view.Controller();
    RecordingObserver first;
    RecordingObserver second;
    controller.RegisterEventHandler(&first);
    controller.RegisterEventHandler(&second);

    controller.Notify(Core::NotifyStarted);
    EXPECT_FALSE(controller.CheckForStop());
    controller.SetStop(true);
    EXPECT_TRUE(controller.CheckForStop());
    // Asked twice on purpose: reading the state does not clear it, so several places in a run can
    // each see the same stop.
    EXPECT_TRUE(controller.CheckForStop());
    controller.Notify(Core::NotifyStopped);
    EXPECT_FALSE(controller.CheckForStop());

    for (RecordingObserver* observer : {&first, &second})
        EXPECT_EQ(observer->told, (std::vector<bool>{false, true, false}));
    // The observers are local and are destroyed before the view and its controller, so the
    // controller has to forget them first.
    controller.UnregisterEventHandler(&first);
    controller.UnregisterEventHandler(&second);
}

// A stop asked for in the moments before a run announces its start (a render just asked for, no longer
// wanted) stands through the start, and the run's end withdraws it.
TEST(ProgressControllerTest, AStopAskedBeforeTheRunStartsStandsUntilItsEnd)
{
    RecordingProgressBar view;
    ProgressController& controller = view.Controller();
    RecordingObserver observer;
    controller.RegisterEventHandler(&observer);

    controller.SetStop(true);
    // A start does not withdraw a stop that came before it, so a run that is no longer wanted can
    // end at its first check.
    controller.Notify(Core::NotifyStarted);
    EXPECT_TRUE(controller.CheckForStop());
    controller.Notify(Core::NotifyStopped);
    EXPECT_FALSE(controller.CheckForStop());
    controller.Notify(Core::NotifyStarted);
    EXPECT_FALSE(controller.CheckForStop()) << "the next run is not stopped";
    // One entry per call: the stop, the first start that keeps it, the end that withdraws it and
    // the second start. The observer is told even when the state stays the same.
    EXPECT_EQ(observer.told, (std::vector<bool>{true, true, false, false}));
    controller.UnregisterEventHandler(&observer);
}

// Start, increments and end come from six other threads, yet the view's list of calls has no lock.
// That works because the calls are carried out on the thread that runs the event loop.
TEST(ProgressControllerTest, ReportsFromSeveralWorkersReachTheViewInOrderOnTheInterfaceThread)
{
    RecordingProgressBar view;
    SP<Core::IProgressController> controller = view.GetProgressController();
    const std::thread::id interfaceThread = std::this_thread::get_id();
    // Constants known at compile time, which is why the lambdas below can use them without
    // capturing them.
    const int workers = 4;
    const int stepsEach = 250;

    // The controller is captured by value, so each thread holds its own reference. Joining this
    // thread first makes sure that start and maximum are in place before the first increment.
    std::thread starter([controller] {
        controller->Notify(Core::NotifyStarted);
        controller->SetMaximum(workers * stepsEach);
    });
    starter.join();
    std::vector<std::thread> threads;
    for (int worker = 0; worker < workers; ++worker)
        threads.emplace_back([controller] {
            // Four workers with 250 steps each make 1000, so one step is 0.1 % and most steps do
            // not change the percentage. A single lost increment near the end could go unnoticed
            // by rounding, but larger losses would not reach 100.
            for (int step = 0; step < stepsEach; ++step)
                controller->IncProgress(1);
        });
    // The end must come after the last increment, so all workers are joined before the finisher
    // starts.
    for (std::thread& thread : threads)
        thread.join();
    std::thread finisher([controller] { controller->Notify(Core::NotifyFinished); });
    finisher.join();

    // The calls arrive through the event loop, so the test waits for the last one instead of
    // checking at once.
    ASSERT_TRUE(
        Testing::WaitFor([&] { return !view.calls.empty() && view.calls.back() == "OnFinished(2)"; }));
    EXPECT_EQ(std::this_thread::get_id(), interfaceThread);
    EXPECT_EQ(view.calls.front(), "OnStarted");
    // Every increment was counted: the run reached 100 %.
    EXPECT_EQ(view.calls[view.calls.size() - 2], "SetValue(100)");
}

// Covers both kinds of late calls: those already waiting when the view is destroyed, and those
// reported afterwards through a controller that is still held.
TEST(ProgressControllerTest, AViewDestroyedWhileItsControllerLivesReceivesNothingMore)
{
    SP<Core::IProgressController> controller;
    {
        RecordingProgressBar view;
        controller = view.GetProgressController();
        controller->Notify(Core::NotifyStarted);
        controller->SetMaximum(10);
        // The calls are still waiting when the view goes.
    }
    // The controller itself is still alive through this reference, so reporting to it stays
    // allowed; it just has no view any more.
    controller->SetProgress(5);
    controller->Notify(Core::NotifyFinished);
    Testing::Deliver();  // would reach the destroyed view
    // There is no state left to compare. The test passes by getting here without touching the
    // destroyed view.
    SUCCEED();
}

// The opposite of the test before: here the controller goes while its calls are still waiting, and
// it goes on a thread that does not run the event loop.
TEST(ProgressControllerTest, AControllerReleasedOnAWorkerLeavesItsWaitingCallsHarmless)
{
    auto view = std::make_unique<RecordingProgressBar>();
    SP<Core::IProgressController> controller = view->GetProgressController();
    std::thread worker([&controller] {
        controller->Notify(Core::NotifyStarted);
        controller->SetMaximum(4);
        controller->SetProgress(2);
    });
    worker.join();
    view.reset();  // the view detaches; the worker's reference is the last one
    // Captured by reference so that this thread gives up the test's own reference. With a copy the
    // controller would live on here and the last release would not happen on the worker.
    std::thread releaser([&controller] { controller.reset(); });
    releaser.join();
    // Runs the calls queued by the worker, after the controller they were queued for has been
    // released.
    Testing::Deliver();
    SUCCEED();
}

// ---- ProgressBarController

class ProgressBarControllerTest : public ::testing::Test
{
protected:
    // Builds a document with a scene and one view on it, which is where the controller finds the
    // parent for the views it creates.
    ProgressBarControllerTest()
    {
        m_document = std::make_shared<Testing::WorkspaceControllerFake>();
        m_document->scene = &m_scene;
        m_view = new QGraphicsView(&m_scene);
    }
    // Deleted in the body, while the scene it shows still exists. Deleting null is harmless, so a
    // test may destroy the view itself if it then clears the pointer.
    ~ProgressBarControllerTest() override { delete m_view; }

    Testing::SceneStub m_scene;
    QGraphicsView* m_view = nullptr;
    std::shared_ptr<Testing::WorkspaceControllerFake> m_document;
};

TEST_F(ProgressBarControllerTest, EachTypeGivesTheDocumentItsController)
{
    ProgressBarController controller;
    controller.SetWorkspaceController(m_document);

    controller.OnSetProgressBarWidget(ProgressBarWidgetType::Dialog);
    auto* dialog = dynamic_cast<ProgressBar*>(controller.GetCurrentProgressBar());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), m_view);
    // Exactly one: setting the document hands over nothing by itself, the request for a view does.
    ASSERT_EQ(m_document->progressControllers.size(), 1u);
    EXPECT_EQ(m_document->progressControllers.back(), dialog->GetProgressController());
    // Becomes null when the dialog is deleted, so the test can see its end without touching freed
    // memory.
    QPointer<ProgressBar> dialogAlive(dialog);

    // None: the shared stub, the view stays.
    controller.OnSetProgressBarWidget(ProgressBarWidgetType::None);
    // The document still gets a controller to report to, so it does not have to handle a missing
    // one.
    ASSERT_EQ(m_document->progressControllers.size(), 2u);
    EXPECT_EQ(m_document->progressControllers.back(), Core::g_ProgressControllerStub);
    EXPECT_FALSE(dialogAlive.isNull());
    EXPECT_EQ(controller.GetCurrentProgressBar(), dialog);

    // Compact replaces and deletes the dialog.
    controller.OnSetProgressBarWidget(ProgressBarWidgetType::Compact);
    EXPECT_TRUE(dialogAlive.isNull());
    auto* compact = dynamic_cast<CompactProgressBar*>(controller.GetCurrentProgressBar());
    ASSERT_NE(compact, nullptr);
    EXPECT_EQ(m_document->progressControllers.back(), compact->GetProgressController());

    // A panel that is its own view is handed over, not kept.
    RecordingProgressBar panel;
    // The document gets the panel's controller, while the compact view stays the current one
    // because the panel belongs to someone else. The panel is destroyed at the end of this test
    // and detaches from its controller, which the document may still hold.
    controller.OnSetProgressBar(&panel);
    EXPECT_EQ(m_document->progressControllers.back(), panel.GetProgressController());
    EXPECT_EQ(controller.GetCurrentProgressBar(), compact);
}

// The fixture's document exists but is not handed to the controller. Both ways of asking must then
// pass without effect, and without leaving a request that is served later.
TEST_F(ProgressBarControllerTest, WithoutADocumentNothingIsCreated)
{
    ProgressBarController controller;
    for (ProgressBarWidgetType type :
         {ProgressBarWidgetType::None, ProgressBarWidgetType::Dialog, ProgressBarWidgetType::Compact})
        controller.OnSetProgressBarWidget(type);
    RecordingProgressBar panel;
    controller.OnSetProgressBar(&panel);
    EXPECT_EQ(controller.GetCurrentProgressBar(), nullptr);
    EXPECT_TRUE(m_document->progressControllers.empty());
}

// The compact view is a child of the editing view, so Qt deletes it together with its parent. The
// controller has to notice this, or it would delete the same view again at the next change or at
// its own end.
TEST_F(ProgressBarControllerTest, AViewTakenDownWithTheEditingViewIsNotDeletedTwice)
{
    auto controller = std::make_unique<ProgressBarController>();
    controller->SetWorkspaceController(m_document);
    controller->OnSetProgressBarWidget(ProgressBarWidgetType::Compact);
    ASSERT_NE(controller->GetCurrentProgressBar(), nullptr);
    delete m_view;  // its children go with it
    m_view = nullptr;
    // The controller reports no view, not a stale pointer, as soon as the parent is gone.
    EXPECT_EQ(controller->GetCurrentProgressBar(), nullptr);
    controller->OnSetProgressBarWidget(ProgressBarWidgetType::Dialog);  // no editing view: no parent
    ASSERT_NE(controller->GetCurrentProgressBar(), nullptr);
    // Ended explicitly, so that its clean-up runs inside the test with a view that has no parent
    // to delete it.
    controller.reset();
}

// A tool that asks for a view over the bus, as tools do.
class ProgressRequester : public QObject
{
    Q_OBJECT

public:
    ProgressRequester()
    {
        // The leading 2 is what Qt's SIGNAL macro puts before a signal's signature. The text has
        // to match the declaration below exactly, as it is looked up at run time and the compiler
        // does not check it.
        Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::SET_PROGRESS_BAR_WIDGET,
                                                this, "2setProgressBarWidget(ProgressBarWidgetType)");
    }
    void Ask(ProgressBarWidgetType type) { emit setProgressBarWidget(type); }

signals:
    void setProgressBarWidget(ProgressBarWidgetType type);
};

// The test makes no connection between the tool and the controller; both know just the bus and the
// id of the message. The view is expected right after the request, so the signal is handled before
// Ask returns.
TEST_F(ProgressBarControllerTest, ToolsAskForTheirViewOverTheBus)
{
    ProgressBarController controller;
    controller.SetWorkspaceController(m_document);
    ProgressRequester tool;
    tool.Ask(ProgressBarWidgetType::Compact);
    EXPECT_NE(dynamic_cast<CompactProgressBar*>(controller.GetCurrentProgressBar()), nullptr);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "ProgressControllerTest.moc"
