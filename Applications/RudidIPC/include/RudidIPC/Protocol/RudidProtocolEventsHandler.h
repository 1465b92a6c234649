#pragma once

#include <RudidIPC/RudidIPCExport.h>

#include <AppLink/Protocol/DefaultProtocolEvents.h>

#include <QString>

namespace Zelbor {
namespace RudidIPC {

// Notifications of the photo messages, beside those of the base message set. Each carries the file
// path exactly as it arrived; the handler is called on the thread that delivers the message.
class RUDIDIPC_EXPORT RudidProtocolEventsHandler : public App::DefaultProtocolEvents
{
public:
    ~RudidProtocolEventsHandler() override;

    // The peer asks to open this file.
    virtual void OnOpenFile(const QString& path) = 0;
    // The peer now shows this file; nothing by default.
    virtual void OnFileOpened(const QString& path);
    // The peer has written this file; nothing by default.
    virtual void OnFileSaved(const QString& path);
    // The peer asks to remove the location data of this file; nothing by default.
    virtual void OnRemoveGPSInfo(const QString& path);
};

}  // namespace RudidIPC
}  // namespace Zelbor
