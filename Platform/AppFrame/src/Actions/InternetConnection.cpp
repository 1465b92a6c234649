/*
 * Judges connectivity from the local network interfaces alone, without contacting a remote host.
 * One function copies Qt's interface list into plain NetworkInterfaceState records and the other
 * decides on those records, so the decision needs no real network hardware. True means that an
 * interface has a usable address, not that the internet answers.
 */
#include <AppFrame/Actions/InternetConnection.h>

#include <QNetworkAddressEntry>
#include <QNetworkInterface>

namespace Zelbor {
namespace App {

bool HasExternalNetworkInterface(const QList<NetworkInterfaceState>& interfaces)
{
    for (const NetworkInterfaceState& state : interfaces) {
        if (!state.up || !state.running || state.loopback)
            continue;
        for (const QHostAddress& address : state.addresses) {
            if (!address.isNull() && !address.isLoopback() && !address.isLinkLocal())
                return true;
        }
    }
    return false;
}

bool IsInternetConnectionAvailable()
{
    QList<NetworkInterfaceState> states;
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces()) {
        NetworkInterfaceState state;
        const auto flags = networkInterface.flags();
        state.up = flags.testFlag(QNetworkInterface::IsUp);
        state.running = flags.testFlag(QNetworkInterface::IsRunning);
        state.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry& entry : networkInterface.addressEntries())
            state.addresses.append(entry.ip());
        states.append(state);
    }
    return HasExternalNetworkInterface(states);
}

}  // namespace App
}  // namespace Zelbor
