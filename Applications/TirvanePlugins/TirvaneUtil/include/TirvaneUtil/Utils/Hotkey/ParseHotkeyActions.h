#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QList>

class QAction;
class QObject;

namespace Zelbor {
namespace Tirvane {

// Binds the actions to the hotkeys their "hotkeyTag" names, now and after every change of the hotkey
// map: one action handler, registered with HotkeyManager for the rest of the process.
TIRVANEUTIL_EXPORT void ParseHotkeyActions(const QList<QAction*>& actions, QObject* parent);

}  // namespace Tirvane
}  // namespace Zelbor
