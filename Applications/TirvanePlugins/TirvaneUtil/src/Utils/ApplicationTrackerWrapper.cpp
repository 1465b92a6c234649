/*
 * Forwards events with string parameters to one shared statistics handler; integer events,
 * exceptions and common parameters are accepted and dropped, while the calls still report success.
 */
#include <TirvaneUtil/Utils/ApplicationTrackerWrapper.h>

#include <TirvaneUtil/Utils/StatisticsEventHandler.h>

namespace Zelbor {
namespace Tirvane {

SP<Tracking::IApplicationTrackerWrapper> ApplicationTrackerWrapper::Create()
{
    return SP<Tracking::IApplicationTrackerWrapper>(new ApplicationTrackerWrapper());
}

ApplicationTrackerWrapper::ApplicationTrackerWrapper() : m_handler(std::make_shared<StatisticsEventHandler>())
{
}

ApplicationTrackerWrapper::~ApplicationTrackerWrapper() = default;

std::shared_ptr<StatisticsEventHandler> ApplicationTrackerWrapper::GetStatisticsEventHandler() const
{
    // The caller gets shared ownership, so the handler can outlive this wrapper.
    return m_handler;
}

bool ApplicationTrackerWrapper::Initialize(const std::string&, const Core::Version&, const std::string&,
                                           const std::string&)
{
    // The arguments are ignored and the handler is not touched: success here does not mean that
    // IsInitialized() returns true, as that answer comes from the handler.
    return true;
}

bool ApplicationTrackerWrapper::Deinitialize()
{
    return true;
}

bool ApplicationTrackerWrapper::IsInitialized() const
{
    return m_handler->IsInitialize();
}

bool ApplicationTrackerWrapper::TrackEvent(const std::string& name,
                                           const Tracking::ParamListString& parameters)
{
    m_handler->TrackEventString(name, parameters);
    // True says only that the event was handed over, not that it was recorded or sent.
    return true;
}

bool ApplicationTrackerWrapper::TrackEvent(const std::string&, const Tracking::ParamListInt&)
{
    return true;
}

bool ApplicationTrackerWrapper::TrackException(const std::string&, const std::string&, const std::string&)
{
    return true;
}

void ApplicationTrackerWrapper::AddParametersForAllTrackEvent(const Tracking::ParamListString&) {}

}  // namespace Tirvane
}  // namespace Zelbor
