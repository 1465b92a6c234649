#pragma once

#include <AppLink/AppLinkExport.h>
#include <AppLink/Directory/AppManager.h>
#include <AppLink/Protocol/DefaultProtocol.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace Zelbor {
namespace App {

// One end of the link between the maker's applications on this machine.
//
// Each end listens on a local socket named after its own product key in the user's runtime folder,
// reachable by this user only, and connects to the sockets of the other known applications. The
// two ends greet each other with their connection ids; from then on every frame received is handed to
// the protocol's ParseMessageAndExecCallBack. A peer that connects or quits is announced to the
// protocol's handlers as NEW_APPLICATION / APPLICATION_QUIT with its connection id.
//
// Lives on the thread that creates it and needs that thread's event loop.
class APPLINK_EXPORT IPCController
{
public:
    using Callback = std::function<void()>;

    // linkTag scopes the link: only ends with the same tag (letters, digits, '-' and '_', at most 64)
    // see each other; empty is the default link. selfId is the application this end speaks for.
    IPCController(std::shared_ptr<ICustomizationManager> customization, AppManager::CompareFunction compare,
                  const QString& linkTag, std::shared_ptr<AppManager::GetListAppInfoFunction> listAppInfo,
                  std::shared_ptr<DefaultProtocol> protocol,
                  AppManager::AppID selfId = AppManager::APP_GLIMMORA);
    IPCController(const IPCController&) = delete;
    IPCController& operator=(const IPCController&) = delete;
    virtual ~IPCController();

    std::shared_ptr<DefaultProtocol> GetProtocol() const;

    // True while the application with this id is connected and greeted.
    bool IsConnected(AppManager::AppID appId) const;

    // Queues the bytes (one complete frame) to the application and calls exactly one of the callbacks
    // before returning: success when the bytes were handed to the socket, failure otherwise. Either
    // callback may be empty.
    void SendIPCMessage(AppManager::AppID appId, const QByteArray& bytes, const Callback& success,
                        const Callback& failure);

    // The socket path on which the application with this id listens for this link.
    QString ServerPath(AppManager::AppID appId) const;
    // True when this end listens on its own socket.
    bool IsListening() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace App
}  // namespace Zelbor
