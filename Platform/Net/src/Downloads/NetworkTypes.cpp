#include <Net/Downloads/NetworkTypes.h>

#include <QMetaType>
#include <QNetworkReply>
#include <QSharedPointer>

#ifndef QT_NO_BEARERMANAGEMENT
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QNetworkSession>
QT_WARNING_POP
#endif

namespace Zelbor {
namespace Util {

void RegisterNetworkTypes()
{
    qRegisterMetaType<QNetworkReply::NetworkError>();
#ifndef QT_NO_BEARERMANAGEMENT
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    // Every request passes the manager's session to Qt's HTTP thread as a shared pointer; its
    // conversion to QObject* is registered with it, the step that warns when two threads race.
    qRegisterMetaType<QSharedPointer<QNetworkSession>>();
    QT_WARNING_POP
#endif
}

}  // namespace Util
}  // namespace Zelbor
