/*
 * Forwards each tracker call to the current source, which SetSource may replace at any time from
 * another thread. The mutex guards only the pointer: every forwarding method takes its own copy
 * through GetSource and calls the source with no lock held. A slow source therefore does not block
 * SetSource, and a source may call back into this wrapper.
 */
#include <Reporting/Tracking/ApplicationTrackerWrapperDefault.h>

namespace Zelbor {
namespace Tracking {

ApplicationTrackerWrapperDefault::~ApplicationTrackerWrapperDefault() = default;

// An empty pointer is accepted and turns the later calls into no-ops that return false.
void ApplicationTrackerWrapperDefault::SetSource(const SP<IApplicationTracker>& source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_source = source;
}

// Returning a counted copy keeps the source alive for the caller even when it is replaced right
// afterwards.
SP<IApplicationTracker> ApplicationTrackerWrapperDefault::GetSource() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_source;
}

bool ApplicationTrackerWrapperDefault::Initialize(const std::string& initializer,
                                                  const Core::Version& version, const std::string& moduleName,
                                                  const std::string& extra)
{
    // One copy serves both the test and the call; asking GetSource twice could yield an empty
    // pointer the second time.
    const auto source = GetSource();
    return source && source->Initialize(initializer, version, moduleName, extra);
}

bool ApplicationTrackerWrapperDefault::Deinitialize()
{
    const auto source = GetSource();
    return source && source->Deinitialize();
}

bool ApplicationTrackerWrapperDefault::IsInitialized() const
{
    const auto source = GetSource();
    return source && source->IsInitialized();
}

bool ApplicationTrackerWrapperDefault::TrackEvent(const std::string& name, const ParamListString& parameters)
{
    const auto source = GetSource();
    return source && source->TrackEvent(name, parameters);
}

bool ApplicationTrackerWrapperDefault::TrackEvent(const std::string& name, const ParamListInt& parameters)
{
    const auto source = GetSource();
    return source && source->TrackEvent(name, parameters);
}

bool ApplicationTrackerWrapperDefault::TrackException(const std::string& type, const std::string& message,
                                                      const std::string& stackTrace)
{
    const auto source = GetSource();
    return source && source->TrackException(type, message, stackTrace);
}

void ApplicationTrackerWrapperDefault::AddParametersForAllTrackEvent(const ParamListString& parameters)
{
    if (const auto source = GetSource())
        source->AddParametersForAllTrackEvent(parameters);
}

}  // namespace Tracking
}  // namespace Zelbor
