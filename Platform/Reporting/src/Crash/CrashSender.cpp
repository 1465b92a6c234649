/*
 * Keeps one process-wide atomic flag; the exchange lets only the first of several concurrent calls
 * write the log line.
 */
#include <Reporting/Crash/CrashSender.h>

#include <glog/logging.h>

#include <atomic>

namespace Zelbor {
namespace Tracking {

namespace {

std::atomic<bool> s_senderInitialized{false};

}  // namespace

void InitializeCrashSender()
{
    if (!s_senderInitialized.exchange(true))
        VLOG(30) << "Crash report sender started (nothing is uploaded)";
}

bool IsCrashSenderInitialized()
{
    return s_senderInitialized.load();
}

}  // namespace Tracking
}  // namespace Zelbor
