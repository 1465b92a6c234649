#pragma once

#include <QString>

class QObject;

namespace Zelbor {
namespace App {

// The bus channel on which the hotkey handlers report an applied hotkey.
extern const QString HOTKEY_APPLIED_CHANNEL;

// Registers the handler's hotkeyApplied(QString) as an emitter of that channel.
void RegisterHotkeyAppliedEmitter(QObject* handler);

}  // namespace App
}  // namespace Zelbor
