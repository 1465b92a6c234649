#pragma once

#include <Reporting/ReportingExport.h>

#include <memory>

namespace Zelbor {
namespace Tracking {

// Crash-report sending start-up. Nothing is uploaded in this build; the call only marks the sender as
// started.
REPORTING_EXPORT void InitializeCrashSender();
REPORTING_EXPORT bool IsCrashSenderInitialized();

// The form the application calls, with its customization; the customization is not needed here.
template <class Customization>
void InitializeCrashSender(const std::shared_ptr<Customization>& /*customization*/)
{
    InitializeCrashSender();
}

}  // namespace Tracking
}  // namespace Zelbor
