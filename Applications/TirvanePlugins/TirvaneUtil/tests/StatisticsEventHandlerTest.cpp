// The usage-statistics handler with a recording tracker as the factory's general tracker.
#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/Utils/ApplicationTrackerWrapper.h>
#include <TirvaneUtil/Utils/StatisticsEventHandler.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <QtBridge/Bus/ObjectsConnector.h>
#include <Reporting/Tracking/ApplicationTrackingHub.h>
#include <Reporting/Tracking/GeneralZelborTracker.h>
#include <Reporting/Tracking/RecordingTracker.h>

#include <Testing/LogCapture.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QThread>

#include <mutex>
#include <thread>

namespace Zelbor {
namespace Tirvane {
namespace {

// Emits on the statistics channels of the bus.
class Emitter : public QObject
{
    Q_OBJECT

public:
    // Ties this object's two signals to the bus channels, so that a handler listening under the
    // same ids receives them without knowing the emitter. SIGNAL turns the signature into text
    // that Qt matches at run time, so the parameter types must be spelled there as in the signal
    // declarations; a mismatch still compiles.
    Emitter()
    {
        Util::ObjectsConnector::registerEmitter(
            TirvaneInt::IObjectsConnectorID::TRACK_EVENT_STRING, this,
            SIGNAL(trackEventString(const std::string&, const DovizIded::ParamListString&)));
        Util::ObjectsConnector::registerEmitter(
            TirvaneInt::IObjectsConnectorID::TRACK_ONCE_EVENT_STRING, this,
            SIGNAL(trackOnceEventString(const std::string&, const DovizIded::ParamListString&)));
    }

signals:
    void trackEventString(const std::string& name, const DovizIded::ParamListString& parameters);
    void trackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters);
};

// Records the thread every event arrives on.
class ThreadRecordingTracker : public Tracking::RecordingTracker
{
public:
    using RecordingTracker::TrackEvent;
    bool TrackEvent(const std::string& name, const Tracking::ParamListString& parameters) override
    {
        {
            // The inner scope releases the lock before the base class is called, so only the list
            // of threads is guarded and the base tracker's own work runs outside this mutex.
            std::lock_guard<std::mutex> lock(mutex);
            threads.push_back(QThread::currentThread());
        }
        return RecordingTracker::TrackEvent(name, parameters);
    }
    // Public because the thread test locks it as well while it reads the list.
    std::mutex mutex;
    // One entry per call of the override above, in order of arrival. The pointers are only
    // compared, never dereferenced.
    std::vector<QThread*> threads;
};

class StatisticsEventHandlerTest : public ::testing::Test
{
protected:
    // Every test starts with an edition that allows statistics; a test that needs the opposite
    // calls Edition again before it makes its handler.
    StatisticsEventHandlerTest() : m_tracker(new ThreadRecordingTracker()) { Edition(false); }
    ~StatisticsEventHandlerTest() override
    {
        // The hub and the application outlive the fixture. Without these resets the next test
        // would find this tracker installed, and the test without a general tracker relies on
        // finding none.
        Tracking::ApplicationTrackingHub::Reset();
        Testing::TestApplication().SetCustomizationManager(nullptr, false);
    }

    // May be called repeatedly: Truncate replaces the earlier file and a new manager takes the
    // place of the old one. The ASSERT inside returns from this method only, so the caller runs on
    // after a failure.
    void Edition(bool statisticsDisabled)
    {
        const QString path = m_folder.filePath("edition.ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[General]\nGetProductVersion=7.0.0\nGetModuleName=Glimmora\n"
                              "GetTrackerInitializerString=tracker=1#\nIsStatisticsDisabled=") +
                   (statisticsDisabled ? "true" : "false") + "\n");
        // Closing flushes the buffered text, so the manager made next finds the complete file at
        // this path.
        file.close();
        Testing::TestApplication().SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(path.toStdString())), false);
    }

    // Left to each test rather than done in the constructor, so that one of them can run with an
    // empty hub.
    void InstallTracker() { Tracking::ApplicationTrackingHub::SetApplicationTracker(m_tracker); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& event : m_tracker->GetEvents())
            names.push_back(event.name);
        return names;
    }
    // Counts exact name matches whatever the parameters are. The names are kept in a local because
    // Names returns a new vector on each call, and begin and end must belong to the same one.
    int Count(const std::string& name) const
    {
        const std::vector<std::string> names = Names();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // Runs what was posted to the interface thread.
    static void Settle()
    {
        // Several rounds give events posted while others are handled their turn. processEvents
        // returns when nothing is pending, so this does not wait for work still running on another
        // thread.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The launch type belongs to the test application, not to the test, so the expected name is
    // worked out here: 1 gives the first-start event, any other value the every-start event.
    static std::string StartEvent()
    {
        return Testing::TestApplication().GetLaunchType() == 1
                   ? Tracking::GeneralZelborTracker::APP_FIRST_START
                   : Tracking::GeneralZelborTracker::APP_EVERY_START;
    }

    QTemporaryDir m_folder;
    SP<ThreadRecordingTracker> m_tracker;
};

// The cache key is name plus parameters. E with k=1 goes out, its repeat is dropped, E with k=2
// goes out: two in all. F has its own key although its parameters equal E's. After ResetCache the
// first pair counts as new, which makes three.
TEST_F(StatisticsEventHandlerTest, OnceEventsGoOutOncePerNameAndParameters)
{
    InstallTracker();
    StatisticsEventHandler handler;
    handler.setEnabled(true);
    handler.TrackOnceEventString("E", {{"k", "1"}});
    handler.TrackOnceEventString("E", {{"k", "1"}});
    handler.TrackOnceEventString("E", {{"k", "2"}});
    handler.TrackOnceEventString("F", {{"k", "1"}});
    Settle();
    EXPECT_EQ(Count("E"), 2);
    EXPECT_EQ(Count("F"), 1);
    handler.ResetCache();
    handler.TrackOnceEventString("E", {{"k", "1"}});
    Settle();
    EXPECT_EQ(Count("E"), 3);
}

TEST_F(StatisticsEventHandlerTest, SwitchingOnTwiceDeliversEachBusEventOnceAndStartsOnce)
{
    InstallTracker();
    StatisticsEventHandler handler;
    Emitter emitter;
    handler.setEnabled(true);
    // A second connection to the bus would deliver BUS twice. BUS_ONCE could not reveal that,
    // because the once-cache would swallow the duplicate.
    handler.setEnabled(true);
    emit emitter.trackEventString("BUS", {{"k", "v"}});
    emit emitter.trackOnceEventString("BUS_ONCE", {});
    emit emitter.trackOnceEventString("BUS_ONCE", {});
    Settle();
    EXPECT_EQ(Count("BUS"), 1);
    EXPECT_EQ(Count("BUS_ONCE"), 1);
    EXPECT_EQ(Count(StartEvent()), 1);
    // One failure event is expected per crashed session the application knows of, so the check
    // also holds when there are none.
    EXPECT_EQ(Count(Tracking::GeneralZelborTracker::APP_FAILED),
              static_cast<int>(Testing::TestApplication().GetCrashedSessions().size()));
    EXPECT_TRUE(handler.IsInitialize());

    // Every event carries the session.
    for (const auto& event : m_tracker->GetEvents())
        EXPECT_EQ(event.parameters.at(Tracking::IApplicationTracker::SID),
                  Testing::TestApplication().SessionId());
}

TEST_F(StatisticsEventHandlerTest, TheStartEventCarriesTheParametersOfItsLaunchType)
{
    InstallTracker();
    StatisticsEventHandler handler;
    handler.setEnabled(true);
    Settle();
    // Kept in a local because the iterator found below points into it.
    const auto events = m_tracker->GetEvents();
    const auto start = std::find_if(events.begin(), events.end(), [](const auto& event) {
        return event.name == Tracking::GeneralZelborTracker::APP_FIRST_START ||
               event.name == Tracking::GeneralZelborTracker::APP_EVERY_START;
    });
    // Must be fatal: the lines below dereference the iterator.
    ASSERT_NE(start, events.end());
    EXPECT_EQ(start->name, StartEvent());
    EXPECT_EQ(start->parameters.count("APP_LANGUAGE"), 1u);
    const bool first = start->name == Tracking::GeneralZelborTracker::APP_FIRST_START;
    EXPECT_EQ(start->parameters.count("COUNTRY_NAME"), first ? 1u : 0u);
    // Language, country and the four work-station keys on the first start; the language alone otherwise;
    // and the session of every event.
    EXPECT_EQ(start->parameters.size(), first ? 7u : 2u);
}

TEST_F(StatisticsEventHandlerTest, AnEditionThatForbidsStatisticsKeepsEverythingOff)
{
    // Replaces the permissive edition from the constructor, before the handler exists and is
    // switched on.
    Edition(true);
    InstallTracker();
    StatisticsEventHandler handler;
    Emitter emitter;
    handler.setEnabled(true);
    emit emitter.trackEventString("BUS", {});
    handler.TrackEventString("DIRECT", {});
    Settle();
    EXPECT_TRUE(m_tracker->GetEvents().empty());
    // The edition file does contain an initializer string, so an empty one here shows that the
    // tracker was not even initialised.
    EXPECT_TRUE(m_tracker->GetInitializer().empty());
}

TEST_F(StatisticsEventHandlerTest, WithoutGeneralTrackerNothingChanges)
{
    StatisticsEventHandler handler;
    // Capturing starts before the handler is switched on, since the warning is expected from that
    // very call.
    Testing::LogCapture log;
    handler.setEnabled(true);
    EXPECT_TRUE(log.Has(google::GLOG_WARNING, "General statistics tracker not found"));
}

TEST_F(StatisticsEventHandlerTest, OffMeansOffForEveryPath)
{
    InstallTracker();
    StatisticsEventHandler handler;
    Emitter emitter;
    handler.setEnabled(true);
    Settle();
    // Switching on sends events of its own. They are settled first and counted as the baseline, so
    // that anything above it was sent after switching off.
    const std::size_t before = m_tracker->GetEvents().size();
    handler.setEnabled(false);
    emit emitter.trackEventString("BUS", {});
    handler.TrackEventString("DIRECT", {});
    // Closing a handler that is off must not send the exit event either.
    handler.close();
    Settle();
    EXPECT_EQ(m_tracker->GetEvents().size(), before);
}

TEST_F(StatisticsEventHandlerTest, CloseSendsTheExitEventThenDeinitialises)
{
    InstallTracker();
    StatisticsEventHandler handler;
    handler.setEnabled(true);
    Settle();
    // No Settle follows: the exit event has to be recorded and the tracker deinitialised by the
    // time close returns.
    handler.close();
    ASSERT_FALSE(Names().empty());
    EXPECT_EQ(Names().back(), Tracking::GeneralZelborTracker::APP_EXIT);
    EXPECT_FALSE(m_tracker->IsInitialized());
}

TEST_F(StatisticsEventHandlerTest, EventsFromOtherThreadsArriveOnTheInterfaceThread)
{
    InstallTracker();
    SP<Tracking::IApplicationTrackerWrapper> wrapper = ApplicationTrackerWrapper::Create();
    auto* owner = dynamic_cast<ApplicationTrackerWrapper*>(wrapper.get());
    ASSERT_NE(owner, nullptr);
    std::shared_ptr<StatisticsEventHandler> handler = owner->GetStatisticsEventHandler();
    handler->setEnabled(true);
    // The lambda holds references to locals of the test, so the thread is joined before they can
    // go away. Both routes are tried from it, the handler directly and the wrapper.
    std::thread core([&] {
        handler->TrackEventString("CORE", {});
        wrapper->TrackEvent("WRAPPED", Tracking::ParamListString{});
    });
    core.join();
    // After the join both calls have returned, but delivery still needs the interface thread to
    // process its events, so the test waits. WRAPPED was sent last, and CORE is expected to be
    // there once it arrives.
    ASSERT_TRUE(Testing::WaitFor([&] { return Count("WRAPPED") == 1; }));
    EXPECT_EQ(Count("CORE"), 1);
    std::lock_guard<std::mutex> lock(m_tracker->mutex);
    // Covers each recorded event, including those sent by switching on.
    for (QThread* thread : m_tracker->threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "StatisticsEventHandlerTest.moc"
