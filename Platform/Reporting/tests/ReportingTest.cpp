/*
 * Tests the reporting library without any network service: tracking through the hub, adapter and
 * core tracker, the workstation parameters, feedback sending, an update check with no address, and
 * crash reporting start-up. A recording tracker stands at the end of the tracking chain, so tests
 * compare the events that arrive there. The hub is shared static state, which is why the tracking
 * tests use a fixture that resets it. Where results come from the event loop, the test pumps that
 * loop itself before it checks them.
 */
#include <Reporting/Crash/CrashSender.h>
#include <Reporting/Crash/CrashlyticsTracker.h>
#include <Reporting/Feedback/FeedbackSender.h>
#include <Reporting/Tracking/ApplicationTrackingHub.h>
#include <Reporting/Tracking/CoreTracker.h>
#include <Reporting/Tracking/GeneralZelborTracker.h>
#include <Reporting/Tracking/RecordingTracker.h>
#include <Reporting/Tracking/TrackingAdapter.h>
#include <Reporting/Tracking/WorkStationFeaturesFiller.h>
#include <Reporting/Update/UpdateManager.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using namespace Zelbor;
using namespace Zelbor::Tracking;

namespace {

// Resets the hub on both sides of a test, so neither wrappers left by earlier code nor those added
// here reach another test.
class TrackingTest : public ::testing::Test
{
protected:
    void SetUp() override { ApplicationTrackingHub::Reset(); }
    void TearDown() override { ApplicationTrackingHub::Reset(); }
};

// The adapter is registered but not initialised, and it has no source unless the hub already holds
// a general tracker.
SP<TrackingAdapter> MakeAdapter()
{
    SP<TrackingAdapter> adapter(new TrackingAdapter);
    ApplicationTrackingHub::AddWrapper(adapter);
    return adapter;
}

}  // namespace

TEST_F(TrackingTest, WithoutGeneralTrackerTrackingIsOffAndHarmless)
{
    EXPECT_FALSE(ApplicationTrackerFactory::GetApplicationTracker());

    const auto adapter = MakeAdapter();
    // With no general tracker set, initialising and tracking must report false rather than crash.
    EXPECT_FALSE(adapter->Initialize("", Core::Version(1), "Glimmora", ""));
    EXPECT_FALSE(adapter->IsInitialized());
    EXPECT_FALSE(adapter->TrackEvent("EVENT", ParamListString{{"K", "V"}}));
    EXPECT_FALSE(adapter->TrackException("type", "message", ""));

    // The factory's result is null here, so this also checks that CoreTracker accepts a null
    // target and reports the event as not sent.
    SP<CoreTracker> core(new CoreTracker(ApplicationTrackerFactory::GetApplicationTracker()));
    EXPECT_FALSE(core->TrackEvent("EVENT", {}));
}

TEST_F(TrackingTest, AdapterSendsEventsWithCommonParametersToGeneralTracker)
{
    SP<RecordingTracker> recorder(new RecordingTracker);
    const auto adapter = MakeAdapter();  // added before the general tracker: gets it later
    ApplicationTrackingHub::SetApplicationTracker(recorder);
    EXPECT_EQ(ApplicationTrackingHub::GetApplicationTracker(), recorder);

    EXPECT_FALSE(adapter->TrackEvent("DROPPED", ParamListString{}));  // not initialised yet
    ASSERT_TRUE(
        adapter->Initialize(IApplicationTracker::USER_ID + "=x#", Core::Version(2, 1), "Glimmora", ""));
    // "K" is given here and again in the event below with another value, to show which one wins.
    adapter->AddParametersForAllTrackEvent({{IApplicationTracker::SID, "session"}, {"K", "common"}});
    EXPECT_TRUE(adapter->TrackEvent(GeneralZelborTracker::APP_EXIT, ParamListString{{"K", "own"}}));

    const auto events = recorder->GetEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, GeneralZelborTracker::APP_EXIT);
    // The session id is added from the common parameters, while the event's own "K" replaces the
    // common one. The user id passed to Initialize must not appear among the parameters.
    const ParamListString expected{{IApplicationTracker::SID, "session"}, {"K", "own"}};
    EXPECT_EQ(events[0].parameters, expected);

    EXPECT_TRUE(adapter->Deinitialize());
    // The count stays at 1, so neither this event nor "DROPPED" was kept and sent later.
    EXPECT_FALSE(adapter->TrackEvent("AFTER", ParamListString{}));
    EXPECT_EQ(recorder->GetEvents().size(), 1u);
}

TEST_F(TrackingTest, HubKeepsEachWrapperOnceAndUpdatesSources)
{
    const auto adapter = MakeAdapter();
    // MakeAdapter has already added this adapter, so the repeat and the null below must both leave
    // the list at one entry.
    ApplicationTrackingHub::AddWrapper(adapter);
    ApplicationTrackingHub::AddWrapper(nullptr);
    EXPECT_EQ(ApplicationTrackingHub::GetWrappers().size(), 1u);

    SP<RecordingTracker> first(new RecordingTracker);
    SP<RecordingTracker> second(new RecordingTracker);
    ApplicationTrackingHub::SetApplicationTracker(first);
    EXPECT_EQ(adapter->GetSource(), first);
    ApplicationTrackingHub::SetApplicationTracker(second);
    EXPECT_EQ(adapter->GetSource(), second);

    ApplicationTrackingHub::RemoveWrapper(adapter);
    EXPECT_TRUE(ApplicationTrackingHub::GetWrappers().empty());
    ApplicationTrackingHub::SetApplicationTracker(nullptr);
    EXPECT_EQ(adapter->GetSource(), second);  // removed wrappers are left alone
}

TEST_F(TrackingTest, CoreTrackerHoldsAReferenceAndForwards)
{
    SP<RecordingTracker> recorder(new RecordingTracker);
    ApplicationTrackerFactory::SetApplicationTracker(recorder);
    // Taken after the tracker is set, so references held elsewhere are part of the baseline and
    // only the one CoreTracker takes is measured.
    const long before = recorder->GetRefCount();
    {
        SP<CoreTracker> core(new CoreTracker(ApplicationTrackerFactory::GetApplicationTracker()));
        EXPECT_EQ(recorder->GetRefCount(), before + 1);
        EXPECT_TRUE(core->TrackEvent("CORE", {}));
    }
    EXPECT_EQ(recorder->GetRefCount(), before);
    EXPECT_EQ(recorder->GetEvents().size(), 1u);
}

TEST(WorkStationFeaturesFillerTest, OverwritesItsKeysAndCollectsNoIdentifier)
{
    using Fillers::WorkStationFeaturesFiller;
    // One key the filler writes and one it does not: two entries, plus the three other keys it
    // adds, make the five expected below.
    ParamListString parameters{{WorkStationFeaturesFiller::KEY_OS_NAME, "old"}, {"OTHER", "kept"}};
    WorkStationFeaturesFiller().appendParams(parameters);

    EXPECT_NE(parameters[WorkStationFeaturesFiller::KEY_OS_NAME], "old");
    EXPECT_EQ(parameters["OTHER"], "kept");
    EXPECT_EQ(parameters.size(), 5u);
    // Uses count() because operator[] would insert the missing key.
    EXPECT_EQ(parameters.count(IApplicationTracker::USER_ID), 0u);
}

TEST(FeedbackSenderTest, EveryRequestFinishesOnceWithFailureFromTheEventLoop)
{
    App::Feedback::FeedbackSender sender;
    // Each signal is kept with its id and result, so duplicates stay visible.
    std::vector<std::pair<qint64, bool>> finishedCalls;
    QObject::connect(&sender, &App::Feedback::FeedbackSender::Finished,
                     [&finishedCalls](qint64 id, bool ok) { finishedCalls.emplace_back(id, ok); });

    App::Feedback::FeedbackPacket packet;
    packet.email = "user@example.com";
    packet.comment = "comment";
    packet.kind = 3;
    const qint64 feedbackId = sender.SendFeedback(packet, App::Feedback::HttpMethod::Post);
    const qint64 npsId = sender.SendNPS(9, QString());
    EXPECT_NE(feedbackId, npsId);
    EXPECT_TRUE(finishedCalls.empty());  // never from inside the call

    QElapsedTimer timer;
    timer.start();
    // Pumps events until both requests have finished, but for five seconds at most, so a lost
    // signal fails the test instead of hanging it.
    while (finishedCalls.size() < 2 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();  // a duplicate would show up here

    ASSERT_EQ(finishedCalls.size(), 2u);
    std::map<qint64, int> finished;
    for (const auto& [id, ok] : finishedCalls) {
        EXPECT_FALSE(ok);
        ++finished[id];
    }
    // Counting per id makes the order irrelevant and catches what the size check misses: one
    // request finishing twice and the other never also gives two calls.
    EXPECT_EQ(finished, (std::map<qint64, int>{{feedbackId, 1}, {npsId, 1}}));
}

// The initializer's address is left empty, so CheckForUpdates returns before it touches the
// observers, whatever the mode.
TEST(UpdateManagerTest, CheckForUpdatesNeverNotifies)
{
    // One counter serves all four events, since any call at all is a failure here.
    struct CountingObserver : App::IUpdateManagerObserver
    {
        int calls = 0;
        void UpdateShowEvent(const Core::Version&, const Core::Version&) override { ++calls; }
        void NoUpdateEvent(const Core::Version&) override { ++calls; }
        void UpdateErrorEvent() override { ++calls; }
        void UpdateFinishedEvent() override { ++calls; }
    } observer;

    for (const auto mode : {App::UpdateManager::SILENT_MODE_USER, App::UpdateManager::SILENT_MODE_AUTOMATIC,
                            App::UpdateManager::SILENT_MODE_START}) {
        App::UpdateManager::Initializer initializer(nullptr);
        initializer.silentMode = mode;
        initializer.observers.push_back(&observer);
        App::UpdateManager::CheckForUpdates(initializer);
    }
    // Runs queued calls, so a notification posted for later would be counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(observer.calls, 0);
}

TEST(CrashReportingTest, StartUpCallsOnlyMarkThemselvesStarted)
{
    CrashlyticsTracker::Initialize();
    // The second call checks that initialising again does no harm.
    CrashlyticsTracker::Initialize();
    EXPECT_TRUE(CrashlyticsTracker::IsInitialized());

    InitializeCrashSender(std::make_shared<int>(0));
    EXPECT_TRUE(IsCrashSenderInitialized());
}
