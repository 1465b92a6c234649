#pragma once

#include <Reporting/ReportingExport.h>
#include <Reporting/Tracking/IApplicationTrackerWrapper.h>

#include <BaseRuntime/RefCount/SP.h>

#include <vector>

namespace Zelbor {
namespace Tracking {

// The process-wide tracker factory. It holds the general tracker (none by default, so statistics stay
// off) and the wrappers added to it; every wrapper gets the general tracker as its source, also when
// the general tracker is replaced later. All operations are thread-safe.
class REPORTING_EXPORT ApplicationTrackerFactory
{
public:
    ApplicationTrackerFactory() = delete;

    // The general tracker; empty when there is none.
    static SP<IApplicationTracker> GetApplicationTracker();
    // Installs (or with an empty pointer removes) the general tracker and hands it to every wrapper.
    static void SetApplicationTracker(const SP<IApplicationTracker>& tracker);

    // Keeps the wrapper and sets its source; a null wrapper or one already added is ignored.
    static void AddWrapper(const SP<IApplicationTrackerWrapper>& wrapper);
    static void RemoveWrapper(const SP<IApplicationTrackerWrapper>& wrapper);
    static std::vector<SP<IApplicationTrackerWrapper>> GetWrappers();

    // Drops the general tracker and all wrappers; for shut-down and tests.
    static void Reset();
};

// The name the statistics handler uses for the same factory.
using ApplicationTrackingHub = ApplicationTrackerFactory;

}  // namespace Tracking
}  // namespace Zelbor
