#include <Reporting/Crash/CrashSender.h>

#include <glog/logging.h>

#include <atomic>

namespace Zelbor {
namespace Tracking {

namespace {

std::atomic<bool> s_initialized{false};

}  // namespace

void InitializeCrashSender()
{
    if (!s_initialized.exchange(true))
        VLOG(30) << "Crash report sender started (nothing is uploaded)";
}

bool IsCrashSenderInitialized()
{
    return s_initialized.load();
}

}  // namespace Tracking
}  // namespace Zelbor
