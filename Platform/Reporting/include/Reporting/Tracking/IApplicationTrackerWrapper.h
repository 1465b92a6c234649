#pragma once

#include <Reporting/ReportingExport.h>
#include <Reporting/Tracking/IApplicationTracker.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Tracking {

// A tracker that stands in front of another one, its source.
class REPORTING_EXPORT IApplicationTrackerWrapper : public virtual IApplicationTracker
{
public:
    ~IApplicationTrackerWrapper() override;

    virtual void SetSource(const SP<IApplicationTracker>& source) = 0;
};

}  // namespace Tracking
}  // namespace Zelbor
