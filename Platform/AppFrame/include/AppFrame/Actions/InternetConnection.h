#pragma once

#include <AppFrame/AppFrameExport.h>

#include <QHostAddress>
#include <QList>

namespace Zelbor {
namespace App {

// What the internet check needs to know of a network interface.
struct NetworkInterfaceState
{
    bool up = false;
    bool running = false;
    bool loopback = false;
    QList<QHostAddress> addresses;
};

// Whether one of the interfaces can reach beyond this machine: up, running, not a loopback, with an
// address that is neither a loopback nor a link-local one.
APPFRAME_EXPORT bool HasExternalNetworkInterface(const QList<NetworkInterfaceState>& interfaces);

// Whether this machine has such an interface now. Only the interfaces are looked at; nothing is sent.
APPFRAME_EXPORT bool IsInternetConnectionAvailable();

}  // namespace App
}  // namespace Zelbor
