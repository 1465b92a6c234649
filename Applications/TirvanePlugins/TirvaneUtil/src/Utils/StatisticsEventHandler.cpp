/*
 * Passes the application's events on to a tracking adapter while statistics are on. setEnabled is
 * the switch: it registers or removes the connector's receivers, initialises the adapter when
 * needed and reports the start once. The internal send methods check the same enabled flag, so a
 * direct call is dropped too while statistics are off. close sends the exit event and then shuts
 * the tracker down, so it belongs at the end.
 */
#include <TirvaneUtil/Utils/StatisticsEventHandler.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <QtBridge/Bus/ObjectsConnector.h>
#include <Reporting/Tracking/AppLanguageFiller.h>
#include <Reporting/Tracking/ApplicationTrackingHub.h>
#include <Reporting/Tracking/CountryNameFiller.h>
#include <Reporting/Tracking/GeneralZelborTracker.h>
#include <Reporting/Tracking/TrackingAdapter.h>
#include <Reporting/Tracking/WorkStationFeaturesFiller.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>

#include <QCoreApplication>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {

namespace {

// Registering and unregistering must name the slot by the same text, so each signature is kept in
// one place.
const char* const TRACK_SLOT =
    SLOT(OnTrackEventString(const std::string&, const DovizIded::ParamListString&));
const char* const TRACK_ONCE_SLOT =
    SLOT(OnTrackOnceEventString(const std::string&, const DovizIded::ParamListString&));

// Accepts everything and sends nothing: the tracker until statistics are switched on.
class ApplicationTrackerStub : public virtual Tracking::IApplicationTracker
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    bool Initialize(const std::string&, const Core::Version&, const std::string&, const std::string&) override
    {
        return true;
    }
    bool Deinitialize() override { return true; }
    bool IsInitialized() const override { return true; }
    bool TrackEvent(const std::string&, const Tracking::ParamListString&) override { return true; }
    bool TrackEvent(const std::string&, const Tracking::ParamListInt&) override { return true; }
    bool TrackException(const std::string&, const std::string&, const std::string&) override { return true; }
    void AddParametersForAllTrackEvent(const Tracking::ParamListString&) override {}

private:
    RefCountImpl m_refCount;
};

// Null when there is no application object yet or it is of another class; callers have to test for
// it.
App::Application* TheApplication()
{
    return qobject_cast<App::Application*>(QCoreApplication::instance());
}

// Handed to the language filler as a function; the result is empty without an application or a
// look-and-feel manager.
std::string CurrentLocale()
{
    App::Application* application = TheApplication();
    const auto lookAndFeel = application ? application->GetLookAndFeel() : nullptr;
    return lookAndFeel ? lookAndFeel->GetCurrentLocale() : std::string();
}

DovizIded::ParamListString LanguageSet()
{
    DovizIded::ParamListString parameters;
    Tracking::Fillers::AppLanguageFiller(CurrentLocale).appendParams(parameters);
    return parameters;
}

}  // namespace

class StatisticsEventHandler::Impl
{
public:
    // Starts as the stub, so the tracker can be called without a null test before statistics are
    // first switched on.
    SP<Tracking::IApplicationTracker> tracker{new ApplicationTrackerStub()};
    SP<Tracking::IApplicationTrackerWrapper> adapter{new Tracking::TrackingAdapter()};
    // The name and parameters of the events that went through the once-only path, searched before
    // another is sent.
    std::vector<std::pair<std::string, DovizIded::ParamListString>> onceCache;
    bool startReported = false;
    bool enabled = false;  // statistics are on: the adapter is the tracker and the receivers are registered
};

// The adapter joins the hub here, still uninitialised, and leaves it in the destructor; setEnabled
// initialises it later.
StatisticsEventHandler::StatisticsEventHandler() : m_impl(std::make_unique<Impl>())
{
    Tracking::ApplicationTrackingHub::AddWrapper(m_impl->adapter);
}

StatisticsEventHandler::~StatisticsEventHandler()
{
    VLOG(30) << "Statistics event handler is dead";
    Tracking::ApplicationTrackingHub::RemoveWrapper(m_impl->adapter);
}

// May be called repeatedly. Without a tracker in the hub it returns before touching anything, so
// the earlier state stays in force.
void StatisticsEventHandler::setEnabled(bool state)
{
    if (!Tracking::ApplicationTrackingHub::GetApplicationTracker()) {
        LOG(WARNING) << "General statistics tracker not found";
        return;
    }
    App::Application* application = TheApplication();
    const auto customization = application ? application->GetCustomizationManager() : nullptr;
    // An edition can forbid statistics whatever the preference says; without an edition they stay off.
    const bool on = state && customization && !customization->IsStatisticsDisabled();

    using Util::ObjectsConnector;
    // Both receivers are removed first, whatever the new state: switching on twice then leaves one
    // registration of each, and switching off has nothing more to undo.
    ObjectsConnector::unregisterReceiver(TirvaneInt::IObjectsConnectorID::TRACK_EVENT_STRING, this,
                                         TRACK_SLOT);
    ObjectsConnector::unregisterReceiver(TirvaneInt::IObjectsConnectorID::TRACK_ONCE_EVENT_STRING, this,
                                         TRACK_ONCE_SLOT);
    m_impl->enabled = false;
    // Past this point application and customization are not null, since on requires both; the code
    // below uses them untested.
    if (!on)
        return;

    // An adapter initialised by an earlier call is reused, so switching off and on again does not
    // initialise it twice.
    if (!m_impl->adapter->IsInitialized()) {
        // No identifier of the computer is read: the user id stays empty.
        const std::string initializer =
            customization->GetTrackerInitializerString() + Tracking::IApplicationTracker::USER_ID + "=" + "#";
        if (m_impl->adapter->Initialize(initializer, customization->GetProductVersion(),
                                        customization->GetModuleName(), std::string())) {
            m_impl->adapter->AddParametersForAllTrackEvent(
                {{Tracking::IApplicationTracker::SID, application->SessionId()}});
        }
    }
    // After a failed initialisation enabled stays false and no receiver is registered; the next
    // call that switches on tries again.
    if (!m_impl->adapter->IsInitialized())
        return;

    m_impl->tracker = m_impl->adapter;
    m_impl->enabled = true;
    ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::TRACK_EVENT_STRING, this, TRACK_SLOT,
                                       false);
    ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::TRACK_ONCE_EVENT_STRING, this,
                                       TRACK_ONCE_SLOT, false);

    // The start is reported once in the life of this object: on, off and on again sends one start
    // event.
    if (m_impl->startReported)
        return;
    m_impl->startReported = true;
    // Has to follow enabled = true, or the internal send would drop these events and the start
    // event below.
    TrackCrashedSessions();
    // Launch type 1 reports the country and workstation features besides the language; other types
    // send the language alone.
    if (application->GetLaunchType() == 1) {
        DovizIded::ParamListString parameters = LanguageSet();
        Tracking::Fillers::CountryNameFiller().appendParams(parameters);
        Tracking::Fillers::WorkStationFeaturesFiller().appendParams(parameters);
        TrackEventString(Tracking::GeneralZelborTracker::APP_FIRST_START, parameters);
    } else {
        TrackEventString(Tracking::GeneralZelborTracker::APP_EVERY_START, LanguageSet());
    }
}

void StatisticsEventHandler::close()
{
    VLOG(30) << "Closing statistics event handler";
    // Sent before Deinitialize, while the tracker can still take events; with statistics off the
    // event is dropped.
    TrackEventStringInternal(Tracking::GeneralZelborTracker::APP_EXIT, LanguageSet());
    if (m_impl->tracker)
        m_impl->tracker->Deinitialize();
}

bool StatisticsEventHandler::IsInitialize() const
{
    // The stub answers true as well, so this does not tell whether statistics are on; the enabled
    // flag does.
    return m_impl->tracker->IsInitialized();
}

void StatisticsEventHandler::TrackCrashedSessions()
{
    App::Application* application = TheApplication();
    if (!application)
        return;
    // Each crashed session gets its own event, carrying that session's id as SID in place of the
    // running one's; the exception fields are sent empty.
    for (const std::string& session : application->GetCrashedSessions()) {
        DovizIded::ParamListString parameters{{Tracking::IApplicationTracker::SID, session},
                                              {"EXCEPTION_TYPE", ""},
                                              {"EXCEPTION_MESSAGE", ""},
                                              {"EXCEPTION_STACKTRACE", ""}};
        Tracking::Fillers::AppLanguageFiller(CurrentLocale).appendParams(parameters);
        Tracking::Fillers::WorkStationFeaturesFiller().appendParams(parameters);
        TrackEventString(Tracking::GeneralZelborTracker::APP_FAILED, parameters);
    }
}

void StatisticsEventHandler::OnTrackEventString(const std::string& name,
                                                const DovizIded::ParamListString& parameters)
{
    TrackEventString(name, parameters);
}

void StatisticsEventHandler::OnTrackOnceEventString(const std::string& name,
                                                    const DovizIded::ParamListString& parameters)
{
    TrackOnceEventString(name, parameters);
}

void StatisticsEventHandler::TrackEventStringInternal(const std::string& name,
                                                      const DovizIded::ParamListString& parameters)
{
    // The flag decides, not the kind of tracker: switching off leaves the adapter in
    // m_impl->tracker, which would otherwise go on sending.
    if (!m_impl->enabled)
        return;
    VLOG(4001) << "Sending event \"" << name << "\"";
    m_impl->tracker->TrackEvent(name, parameters);
}

// An event is a repeat only if name and parameters both match. With statistics on, "open" with A,
// "open" with B and "open" with A again sends two events.
void StatisticsEventHandler::TrackOnceEventStringInternal(const std::string& name,
                                                          const DovizIded::ParamListString& parameters)
{
    for (const auto& sent : m_impl->onceCache) {
        if (sent.first == name && sent.second == parameters)
            return;
    }
    TrackEventStringInternal(name, parameters);
    m_impl->onceCache.emplace_back(name, parameters);
}

void StatisticsEventHandler::ResetCacheInternal()
{
    // From here on, events sent earlier through the once-only path can go out again.
    m_impl->onceCache.clear();
}

}  // namespace Tirvane
}  // namespace Zelbor
