#pragma once

#include <Tirvane/TirvaneExport.h>

#include <QList>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace Zelbor {
namespace Tirvane {

// Binding of tagged menus, actions and buttons ("hotkeyTag", "linkTag", "platformTag", "macSpecificTag",
// "lafMenu") to the handlers of the running application object. Only after the application object has
// run its configure sequence.
namespace Action {

TIRVANE_EXPORT void parse(QMenuBar* menuBar);
TIRVANE_EXPORT void parse(QMenu* menu);
TIRVANE_EXPORT void parse(QAction* action);
TIRVANE_EXPORT void parse(QList<QAction*> actions);
// Every button below the widget (not the widget itself).
TIRVANE_EXPORT void parseButtons(QWidget* widget);
// Has the button handlers apply their tags again.
TIRVANE_EXPORT void updateButtons();

}  // namespace Action
}  // namespace Tirvane
}  // namespace Zelbor
