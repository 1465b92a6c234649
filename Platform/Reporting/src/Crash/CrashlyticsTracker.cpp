#include <Reporting/Crash/CrashlyticsTracker.h>

#include <glog/logging.h>

#include <atomic>

namespace Zelbor {
namespace Tracking {

namespace {

std::atomic<bool> s_initialized{false};

}  // namespace

void CrashlyticsTracker::Initialize()
{
    if (!s_initialized.exchange(true))
        VLOG(30) << "Crash reporting started (reports are not collected)";
}

bool CrashlyticsTracker::IsInitialized()
{
    return s_initialized.load();
}

}  // namespace Tracking
}  // namespace Zelbor
