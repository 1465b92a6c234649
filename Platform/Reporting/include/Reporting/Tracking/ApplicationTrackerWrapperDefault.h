#pragma once

#include <Reporting/ReportingExport.h>
#include <Reporting/Tracking/IApplicationTrackerWrapper.h>

#include <mutex>

namespace Zelbor {
namespace Tracking {

// Wrapper base: keeps the source and passes every operation on to it. Without a source every operation
// returns false. The reference count is left to the derived class.
class REPORTING_EXPORT ApplicationTrackerWrapperDefault : public virtual IApplicationTrackerWrapper
{
public:
    ~ApplicationTrackerWrapperDefault() override;

    void SetSource(const SP<IApplicationTracker>& source) override;
    SP<IApplicationTracker> GetSource() const;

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
    mutable std::mutex m_mutex;
    SP<IApplicationTracker> m_source;
};

}  // namespace Tracking
}  // namespace Zelbor
