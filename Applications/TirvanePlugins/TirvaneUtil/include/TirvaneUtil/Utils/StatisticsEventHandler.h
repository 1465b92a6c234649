#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/StatisticsEventHandlerUI.h>

#include <QObject>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

// The one collector of usage-statistics events. Events come over the bus (TRACK_EVENT_STRING,
// TRACK_ONCE_EVENT_STRING), directly from the document and the core on any thread, and from
// ApplicationTrackerWrapper; all are carried over to the interface thread. Once-events go out once per
// equal name and parameters in a run. Nothing is sent unless statistics are on: the user's switch, an
// edition that allows them and a general tracker in the tracker factory. Off means off: bus, direct and
// exit events are all dropped then. No identifier of the computer or the user is sent.
class TIRVANEUTIL_EXPORT StatisticsEventHandler : public QObject, public virtual StatisticsEventHandlerUI
{
    Q_OBJECT

public:
    StatisticsEventHandler();
    ~StatisticsEventHandler() override;

    // Sends the exit event (when on) and deinitialises the tracker.
    void close();
    bool IsInitialize() const;
    // One APP_FAILED event per session of an earlier run that did not end cleanly.
    void TrackCrashedSessions();

public slots:
    void setEnabled(bool state);
    void OnTrackEventString(const std::string& name, const DovizIded::ParamListString& parameters);
    void OnTrackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters);

protected:
    void TrackEventStringInternal(const std::string& name,
                                  const DovizIded::ParamListString& parameters) override;
    void TrackOnceEventStringInternal(const std::string& name,
                                      const DovizIded::ParamListString& parameters) override;
    void ResetCacheInternal() override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
