#pragma once

#include <Reporting/ReportingExport.h>

#include <BaseRuntime/Util/Version.h>

namespace Zelbor {
namespace App {

// Notifications of an update check. Every notification does nothing unless overridden.
class REPORTING_EXPORT IUpdateManagerObserver
{
public:
    virtual ~IUpdateManagerObserver();

    // A newer version is available.
    virtual void UpdateShowEvent(const Core::Version& current, const Core::Version& available);
    // The installed version is the newest.
    virtual void NoUpdateEvent(const Core::Version& current);
    // The check could not be done.
    virtual void UpdateErrorEvent();
    // The check has ended, whatever its result.
    virtual void UpdateFinishedEvent();
};

}  // namespace App
}  // namespace Zelbor
