/*
 * Walks menu bars, menus and actions depth first and gives each object to the handlers before its
 * children. ParseMenu() and ParseAction() call each other, sharing a list of visited menus that
 * each public call starts empty.
 */
#include <AppFrame/Actions/ActionParser.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace Zelbor {
namespace App {

ActionParser::ActionParser(QObject* parent) : AbstractParser(parent) {}

ActionParser::~ActionParser() = default;

void ActionParser::parseMenuBar(QMenuBar* menuBar)
{
    if (!menuBar)
        return;
    handleObject(menuBar);
    QList<QMenu*> visited;
    for (QAction* action : menuBar->actions())
        ParseAction(action, visited);
}

void ActionParser::parseMenu(QMenu* menu)
{
    QList<QMenu*> visited;
    ParseMenu(menu, visited);
}

void ActionParser::parseAction(QAction* action)
{
    QList<QMenu*> visited;
    ParseAction(action, visited);
}

void ActionParser::parseActions(QList<QAction*> actions)
{
    QList<QMenu*> visited;
    for (QAction* action : actions)
        ParseAction(action, visited);
}

void ActionParser::ParseMenu(QMenu* menu, QList<QMenu*>& visited)
{
    if (!menu || visited.contains(menu))
        return;
    // Recorded before descending, so a menu reachable from itself ends the recursion. A submenu
    // shared by two actions is walked once, though both actions are handled.
    visited.append(menu);
    handleObject(menu);
    // A handler may have filled the menu: the actions are taken after it.
    for (QAction* action : menu->actions())
        ParseAction(action, visited);
}

void ActionParser::ParseAction(QAction* action, QList<QMenu*>& visited)
{
    if (!action)
        return;
    handleObject(action);
    ParseMenu(action->menu(), visited);
}

}  // namespace App
}  // namespace Zelbor
