#pragma once

#include <RudidIPC/Protocol/RudidProtocolEventsHandler.h>
#include <RudidIPC/RudidIPCExport.h>

#include <AppLink/Protocol/DefaultProtocol.h>

#include <BaseRuntime/Events/EventHandlerList.h>
#include <BaseRuntime/Events/SyncExecutePolicy.h>

#include <QByteArray>
#include <QString>

namespace Zelbor {
namespace RudidIPC {

// The photo messages of the link to the companion application on top of the base message set:
// "OPEN_FILE", "FILE_OPENED", "FILE_SAVED" and "REMOVE_GPS_INFO", each with one file path, which passes
// unchanged (neither checked nor normalised here).
//
// Every handler is registered with the base, so it hears the base notifications; a
// RudidProtocolEventsHandler is also kept here, once, and hears the photo messages in the order of
// registration. A received photo message never reaches the base; any other message goes to the base.
// Handlers are not owned and must unregister before they are destroyed.
class RUDIDIPC_EXPORT RudidProtocol : public App::DefaultProtocol
{
public:
    RudidProtocol();
    ~RudidProtocol() override;

    void RegisterEventHandler(App::DefaultProtocolEvents* handler) override;
    void UnregisterEventHandler(App::DefaultProtocolEvents* handler) override;
    // The string is not used.
    void ParseMessageAndExecCallBack(const QString& unused, const QByteArray& bytes) override;

    // The complete messages; safe from any thread.
    QByteArray OpenFile(const QString& path) const;
    QByteArray FileOpened(const QString& path) const;
    QByteArray FileSaved(const QString& path) const;
    QByteArray RemoveGPSInfo(const QString& path) const;

private:
    Core::EventHandlerList<RudidProtocolEventsHandler, Core::SyncExecutePolicy> m_handlers;
};

}  // namespace RudidIPC
}  // namespace Zelbor
