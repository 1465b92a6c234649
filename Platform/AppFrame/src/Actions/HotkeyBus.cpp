/*
 * Registers a handler on the shared channel by signal text, so its class must declare a signal
 * whose normalized signature is hotkeyApplied(QString).
 */
#include "Actions/HotkeyBus.h"

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QObject>

namespace Zelbor {
namespace App {

const QString HOTKEY_APPLIED_CHANNEL = QStringLiteral("HOTKEY_APPLIED_EVENT");

void RegisterHotkeyAppliedEmitter(QObject* handler)
{
    Util::ObjectsConnector::registerEmitter(HOTKEY_APPLIED_CHANNEL, handler, SIGNAL(hotkeyApplied(QString)),
                                            false);
}

}  // namespace App
}  // namespace Zelbor
