#include <TirvaneUtil/Utils/Hotkey/ParseHotkeyActions.h>

#include <TirvaneUtil/Utils/Hotkey/HotkeyManager.h>

#include <AppFrame/Actions/ActionParser.h>
#include <AppFrame/Actions/HotkeyActionHandler.h>

namespace Zelbor {
namespace Tirvane {

void ParseHotkeyActions(const QList<QAction*>& actions)
{
    // One parser and handler serve every caller: the handler keeps the actions it was handed (and forgets
    // the deleted ones), so it follows every later map for all of them. The pair lives for the process.
    static App::ActionParser* const parser = [] {
        auto* handler = new App::HotkeyActionHandler(nullptr);
        HotkeyManager::get().addHandler(handler);
        auto* created = new App::ActionParser(nullptr);
        created->addHandler(handler);
        return created;
    }();
    parser->parseActions(actions);
}

}  // namespace Tirvane
}  // namespace Zelbor
