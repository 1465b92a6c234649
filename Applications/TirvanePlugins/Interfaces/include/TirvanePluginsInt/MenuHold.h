#pragma once

#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <QList>

class QAction;

namespace Zelbor {
namespace Tirvane {

// The menu-wide switch-off while an overlay covers the window. Off disables every action that is on and
// marks it (PropertyConstants::TEMPORARILY_DISABLED); On brings back exactly the marked ones. An owner that
// decides an action's state while the menu is held goes through SetEnabled: its decision is kept in the
// mark, so that an action it switched off meanwhile stays off when the menu comes back.
namespace MenuHold {

TIRVANEPLUGINSINT_EXPORT void Off(const QList<QAction*>& actions);
TIRVANEPLUGINSINT_EXPORT void On(const QList<QAction*>& actions);
// Enables or disables the action, or, while the menu holds it, what it comes back as.
TIRVANEPLUGINSINT_EXPORT void SetEnabled(QAction* action, bool enabled);
// True while the menu holds the action off.
TIRVANEPLUGINSINT_EXPORT bool IsHeld(const QAction* action);

}  // namespace MenuHold
}  // namespace Tirvane
}  // namespace Zelbor
