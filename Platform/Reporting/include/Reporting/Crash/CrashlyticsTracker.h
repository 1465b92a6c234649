#pragma once

#include <Reporting/ReportingExport.h>

namespace Zelbor {
namespace Tracking {

// Crash reporter start-up. This build collects no crash reports: Initialize only marks the reporter
// as started.
class REPORTING_EXPORT CrashlyticsTracker
{
public:
    CrashlyticsTracker() = delete;

    static void Initialize();
    static bool IsInitialized();
};

}  // namespace Tracking
}  // namespace Zelbor
