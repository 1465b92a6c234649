#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <Reporting/Tracking/ApplicationTrackerWrapperDefault.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class StatisticsEventHandler;

// The tracker the application hands the tracker factory: it owns the statistics handler and passes string
// events to it (carried over to the interface thread); everything else it accepts and drops.
class TIRVANEUTIL_EXPORT ApplicationTrackerWrapper : public virtual Tracking::ApplicationTrackerWrapperDefault
{
public:
    // A new wrapper with its new handler; made on the interface thread.
    static SP<Tracking::IApplicationTrackerWrapper> Create();

    ~ApplicationTrackerWrapper() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    std::shared_ptr<StatisticsEventHandler> GetStatisticsEventHandler() const;

    bool Initialize(const std::string& initializer, const Core::Version& version,
                    const std::string& moduleName, const std::string& extra) override;
    bool Deinitialize() override;
    bool IsInitialized() const override;
    bool TrackEvent(const std::string& name, const Tracking::ParamListString& parameters) override;
    bool TrackEvent(const std::string& name, const Tracking::ParamListInt& parameters) override;
    bool TrackException(const std::string& type, const std::string& message,
                        const std::string& stackTrace) override;
    void AddParametersForAllTrackEvent(const Tracking::ParamListString& parameters) override;

private:
    ApplicationTrackerWrapper();

    RefCountImpl m_refCount;
    std::shared_ptr<StatisticsEventHandler> m_handler;
};

}  // namespace Tirvane
}  // namespace Zelbor
