#pragma once

#include <Reporting/ReportingExport.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/Util/Version.h>

#include <map>
#include <string>

namespace Zelbor {
namespace Tracking {

using ParamListString = std::map<std::string, std::string>;
using ParamListInt = std::map<std::string, int>;

// A usage tracker: named events with parameters.
class REPORTING_EXPORT IApplicationTracker : public virtual IRefCountable
{
public:
    // Key of the user in the initializer string ("<key>=<value>#").
    static const std::string USER_ID;
    // Key of the session id in the event parameters.
    static const std::string SID;

    ~IApplicationTracker() override;

    virtual bool Initialize(const std::string& initializer, const Core::Version& version,
                            const std::string& moduleName, const std::string& extra) = 0;
    virtual bool Deinitialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool TrackEvent(const std::string& name, const ParamListString& parameters) = 0;
    virtual bool TrackEvent(const std::string& name, const ParamListInt& parameters) = 0;
    virtual bool TrackException(const std::string& type, const std::string& message,
                                const std::string& stackTrace) = 0;
    // Parameters added to every later event; an event's own keys win.
    virtual void AddParametersForAllTrackEvent(const ParamListString& parameters) = 0;
};

}  // namespace Tracking
}  // namespace Zelbor
