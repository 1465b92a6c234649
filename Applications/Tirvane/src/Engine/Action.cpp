/*
 * Free functions that hand menus, actions and buttons to the parsers of the running application:
 * menus and actions go to its action parser, buttons to its controls parser.
 */
#include <Tirvane/Engine/Action.h>

#include <Tirvane/Engine/Application/Application.h>

#include <AppFrame/Actions/ActionParser.h>
#include <AppFrame/Actions/WidgetControlsParser.h>

#include <QAbstractButton>

namespace Zelbor {
namespace Tirvane {
namespace Action {

namespace {
// Null under another application type. The callers use the result untested, so they need a fully
// constructed Application.
Application* ActionApplication()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}
}  // namespace

void parse(QMenuBar* menuBar)
{
    ActionApplication()->actionParser()->parseMenuBar(menuBar);
}

void parse(QMenu* menu)
{
    ActionApplication()->actionParser()->parseMenu(menu);
}

void parse(QAction* action)
{
    ActionApplication()->actionParser()->parseAction(action);
}

void parse(QList<QAction*> actions)
{
    ActionApplication()->actionParser()->parseActions(std::move(actions));
}

void parseButtons(QWidget* widget)
{
    ActionApplication()->controlsParser()->parse<QAbstractButton>(widget);
}

void updateButtons()
{
    ActionApplication()->controlsParser()->refresh();
}

}  // namespace Action
}  // namespace Tirvane
}  // namespace Zelbor
