/*
 * Holds its own started flag, separate from the crash sender's, so starting one does not mark the
 * other; repeated Initialize calls log once.
 */
#include <Reporting/Crash/CrashlyticsTracker.h>

#include <glog/logging.h>

#include <atomic>

namespace Zelbor {
namespace Tracking {

namespace {

std::atomic<bool> s_trackerInitialized{false};

}  // namespace

void CrashlyticsTracker::Initialize()
{
    if (!s_trackerInitialized.exchange(true))
        VLOG(30) << "Crash reporting started (reports are not collected)";
}

bool CrashlyticsTracker::IsInitialized()
{
    return s_trackerInitialized.load();
}

}  // namespace Tracking
}  // namespace Zelbor
