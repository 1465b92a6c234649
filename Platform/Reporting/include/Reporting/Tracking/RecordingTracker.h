/*
 * Stores what it receives under one mutex and hands it back as copies, so a test can inspect a
 * snapshot while other threads keep sending. Recording does not depend on Initialize, which only
 * sets a flag and keeps the initializer text. Common parameters are merged into a string event
 * when it arrives, so they must be added before the events that should carry them.
 */
#pragma once

#include <Reporting/ReportingExport.h>
#include <Reporting/Tracking/IApplicationTracker.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <mutex>
#include <vector>

namespace Zelbor {
namespace Tracking {

// A tracker that keeps everything it is given in memory; for tests and diagnostics. Thread-safe.
class REPORTING_EXPORT RecordingTracker : public virtual IApplicationTracker
{
public:
    // A string event leaves intParameters empty and an int event leaves parameters empty.
    struct Event
    {
        std::string name;
        ParamListString parameters;
        ParamListInt intParameters;
    };

    RecordingTracker();
    ~RecordingTracker() override;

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

    std::vector<Event> GetEvents() const;
    std::vector<std::string> GetExceptions() const;
    ParamListString GetCommonParameters() const;
    std::string GetInitializer() const;
    // Empties the events and exceptions only; the initialised flag, the initializer and the common
    // parameters stay.
    void Clear();

private:
    RefCountImpl m_refCount;
    mutable std::mutex m_mutex;
    bool m_initialized = false;
    std::string m_initializer;
    std::vector<Event> m_events;
    std::vector<std::string> m_exceptions;
    ParamListString m_commonParameters;
};

}  // namespace Tracking
}  // namespace Zelbor
