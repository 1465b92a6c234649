/*
 * Gates events on the adapter's own initialised flag, merges the common parameters into string
 * events and passes the result to the current source. Initialize and Deinitialize change only that
 * flag and are not forwarded. This m_mutex is separate from the base class's, which guards the
 * source pointer, and the two are not held together.
 */
#include <Reporting/Tracking/TrackingAdapter.h>

#include <glog/logging.h>

namespace Zelbor {
namespace Tracking {

TrackingAdapter::TrackingAdapter() = default;

TrackingAdapter::~TrackingAdapter() = default;

bool TrackingAdapter::Initialize(const std::string& initializer, const Core::Version& version,
                                 const std::string& moduleName, const std::string& extra)
{
    // Checked only here; if the source is removed later, the adapter stays initialised and its
    // tracking calls return false.
    if (!GetSource()) {
        LOG(WARNING) << "Tracking adapter has no source tracker";
        return false;
    }
    // The initializer may carry user data; it stays here and is not logged.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_initialized = true;
    VLOG(30) << "Tracking adapter initialized for " << moduleName << " " << version.ToString();
    return true;
}

bool TrackingAdapter::Deinitialize()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The common parameters are kept, so they apply again after the next Initialize.
    m_initialized = false;
    return true;
}

bool TrackingAdapter::IsInitialized() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_initialized;
}

bool TrackingAdapter::TrackEvent(const std::string& name, const ParamListString& parameters)
{
    ParamListString all = parameters;
    {
        // The block ends the lock before the source is called, so a source may call back into the
        // adapter.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_initialized)
            return false;
        // Keys already in the event are skipped by insert, so its own values take precedence.
        all.insert(m_commonParameters.begin(), m_commonParameters.end());
    }
    const auto source = GetSource();
    return source && source->TrackEvent(name, all);
}

bool TrackingAdapter::TrackEvent(const std::string& name, const ParamListInt& parameters)
{
    if (!IsInitialized())
        return false;
    const auto source = GetSource();
    return source && source->TrackEvent(name, parameters);
}

bool TrackingAdapter::TrackException(const std::string& type, const std::string& message,
                                     const std::string& stackTrace)
{
    if (!IsInitialized())
        return false;
    const auto source = GetSource();
    return source && source->TrackException(type, message, stackTrace);
}

void TrackingAdapter::AddParametersForAllTrackEvent(const ParamListString& parameters)
{
    // Works before Initialize too, so parameters can be prepared ahead of the first event.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [key, value] : parameters)
        m_commonParameters[key] = value;
}

}  // namespace Tracking
}  // namespace Zelbor
