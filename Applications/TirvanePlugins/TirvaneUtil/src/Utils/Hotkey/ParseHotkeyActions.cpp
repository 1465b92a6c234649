#include <TirvaneUtil/Utils/Hotkey/ParseHotkeyActions.h>

#include <TirvaneUtil/Utils/Hotkey/HotkeyManager.h>

#include <AppFrame/Actions/ActionParser.h>
#include <AppFrame/Actions/HotkeyActionHandler.h>

namespace Zelbor {
namespace Tirvane {

void ParseHotkeyActions(const QList<QAction*>& actions, QObject* parent)
{
    // Neither object is deleted: the handler follows every later map for the rest of the process.
    auto* parser = new App::ActionParser(parent);
    auto* handler = new App::HotkeyActionHandler(nullptr);
    HotkeyManager::get().addHandler(handler);
    parser->addHandler(handler);
    parser->parseActions(actions);
}

}  // namespace Tirvane
}  // namespace Zelbor
