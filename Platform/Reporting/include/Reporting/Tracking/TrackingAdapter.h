#pragma once

#include <Reporting/ReportingExport.h>
#include <Reporting/Tracking/ApplicationTrackerWrapperDefault.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <mutex>

namespace Zelbor {
namespace Tracking {

// The adapter through which the application sends its statistics to the source the factory gives it.
// It counts as initialised after a successful Initialize (which needs a source) until Deinitialize;
// before that, events are dropped. The common parameters are added to every string event.
class REPORTING_EXPORT TrackingAdapter : public virtual ApplicationTrackerWrapperDefault
{
public:
    TrackingAdapter();
    ~TrackingAdapter() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    bool Initialize(const std::string& initializer, const Core::Version& version,
                    const std::string& moduleName, const std::string& extra) override;
    bool Deinitialize() override;
    bool IsInitialized() const override;
    bool TrackEvent(const std::string& name, const ParamListString& parameters) override;
    bool TrackEvent(const std::string& name, const ParamListInt& parameters) override;
    bool TrackException(const std::string& type, const std::string& message,
                        const std::string& stackTrace) override;
    void AddParametersForAllTrackEvent(const ParamListString& parameters) override;

private:
    RefCountImpl m_refCount;
    mutable std::mutex m_mutex;
    bool m_initialized = false;
    ParamListString m_commonParameters;
};

}  // namespace Tracking
}  // namespace Zelbor
