#pragma once

#include <Reporting/ReportingExport.h>
#include <Reporting/Tracking/IApplicationTracker.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>
#include <MediaRuntime/Runtime/ICoreTracker.h>

namespace Zelbor {
namespace Tracking {

// The tracker handed to the processing runtime: it holds an application tracker (possibly none) and
// passes the runtime's events on to it.
class REPORTING_EXPORT CoreTracker : public virtual Proc::ICoreTracker
{
public:
    explicit CoreTracker(const SP<IApplicationTracker>& tracker);
    ~CoreTracker() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    SP<IApplicationTracker> GetApplicationTracker() const;
    // False when there is no tracker or it refused the event.
    bool TrackEvent(const std::string& name, const ParamListString& parameters);

private:
    RefCountImpl m_refCount;
    SP<IApplicationTracker> m_tracker;
};

}  // namespace Tracking
}  // namespace Zelbor
