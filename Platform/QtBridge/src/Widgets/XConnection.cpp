/*
 * Fetches the X connection from Qt's platform integration, as an untyped pointer that Qt goes on
 * owning.
 */
#include "XConnection.h"

#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>

namespace Zelbor {
namespace Util {

xcb_connection_t* XConnection()
{
    // The cast also fails on a null instance, so the platform name is asked only of a living
    // QGuiApplication.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native)
        return nullptr;
    return static_cast<xcb_connection_t*>(
        native->nativeResourceForIntegration(QByteArrayLiteral("connection")));
}

}  // namespace Util
}  // namespace Zelbor
