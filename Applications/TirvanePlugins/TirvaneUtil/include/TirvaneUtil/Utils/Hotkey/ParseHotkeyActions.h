#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QList>

class QAction;

namespace Zelbor {
namespace Tirvane {

// Binds the actions to the hotkeys their "hotkeyTag" names, now and after every change of the hotkey
// map: one action handler, shared by all callers and registered with HotkeyManager once.
TIRVANEUTIL_EXPORT void ParseHotkeyActions(const QList<QAction*>& actions);

}  // namespace Tirvane
}  // namespace Zelbor
