/*
 * Forwards events to the tracker given at construction; m_tracker is not reassigned afterwards, so
 * it is read without a lock.
 */
#include <Reporting/Tracking/CoreTracker.h>

namespace Zelbor {
namespace Tracking {

CoreTracker::CoreTracker(const SP<IApplicationTracker>& tracker) : m_tracker(tracker) {}

CoreTracker::~CoreTracker() = default;

SP<IApplicationTracker> CoreTracker::GetApplicationTracker() const
{
    return m_tracker;
}

bool CoreTracker::TrackEvent(const std::string& name, const ParamListString& parameters)
{
    return m_tracker && m_tracker->TrackEvent(name, parameters);
}

}  // namespace Tracking
}  // namespace Zelbor
