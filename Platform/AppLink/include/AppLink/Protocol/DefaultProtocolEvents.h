#pragma once

#include <AppLink/AppLinkExport.h>

#include <QString>
#include <QStringList>

namespace Zelbor {
namespace App {

// Notifications of the base message set, called on the thread that delivers the messages.
class APPLINK_EXPORT DefaultProtocolEvents
{
public:
    virtual ~DefaultProtocolEvents();

    // A peer asks to add files to its list; the flag travels with the message unchanged.
    virtual void OnAddFiles(const QStringList& files, bool flag) = 0;
    virtual void OnChangedLocale(const QString& localeName) = 0;
    // A peer with this connection id connected to / left the link.
    virtual void OnNewApplication(const QString& connectionId) = 0;
    virtual void OnApplicationQuit(const QString& connectionId) = 0;
};

}  // namespace App
}  // namespace Zelbor
