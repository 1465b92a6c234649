/*
 * Implements the in-memory tracker: each method takes the same mutex for its whole body, so a
 * getter sees an event either completely or not at all. Tracking calls succeed whether or not
 * Initialize was called. Events are kept in the order in which they got the lock, until Clear.
 */
#include <Reporting/Tracking/RecordingTracker.h>

namespace Zelbor {
namespace Tracking {

RecordingTracker::RecordingTracker() = default;

RecordingTracker::~RecordingTracker() = default;

bool RecordingTracker::Initialize(const std::string& initializer, const Core::Version& version,
                                  const std::string& moduleName, const std::string& extra)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_initialized = true;
    // A repeated Initialize replaces the earlier text, and Deinitialize leaves it readable.
    m_initializer = initializer;
    return true;
}

bool RecordingTracker::Deinitialize()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_initialized = false;
    return true;
}

bool RecordingTracker::IsInitialized() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_initialized;
}

bool RecordingTracker::TrackEvent(const std::string& name, const ParamListString& parameters)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ParamListString all = parameters;
    // map::insert skips keys already present, so the event's own values win: an event with a=1 and
    // common parameters a=2, b=3 is stored as a=1, b=3.
    all.insert(m_commonParameters.begin(), m_commonParameters.end());
    m_events.push_back({name, std::move(all), {}});
    return true;
}

bool RecordingTracker::TrackEvent(const std::string& name, const ParamListInt& parameters)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Int events are stored as given, without the common parameters, whose values are strings.
    m_events.push_back({name, {}, parameters});
    return true;
}

bool RecordingTracker::TrackException(const std::string& type, const std::string& message,
                                      const std::string& stackTrace)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Type "IOError" with message "disk full" is kept as "IOError: disk full"; the stack trace is
    // not stored.
    m_exceptions.push_back(type + ": " + message);
    return true;
}

void RecordingTracker::AddParametersForAllTrackEvent(const ParamListString& parameters)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Assignment lets a later call replace a key's value, while keys it does not mention remain.
    for (const auto& [key, value] : parameters)
        m_commonParameters[key] = value;
}

std::vector<RecordingTracker::Event> RecordingTracker::GetEvents() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

std::vector<std::string> RecordingTracker::GetExceptions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_exceptions;
}

ParamListString RecordingTracker::GetCommonParameters() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commonParameters;
}

std::string RecordingTracker::GetInitializer() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_initializer;
}

void RecordingTracker::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
    m_exceptions.clear();
}

}  // namespace Tracking
}  // namespace Zelbor
