/*
 * Hands the current shortcuts to every registered handler, at registration and again after each
 * update, so handlers may register before or after the map is filled.
 */
#include <TirvaneUtil/Utils/Hotkey/HotkeyManager.h>

namespace Zelbor {
namespace Tirvane {

HotkeyManager::HotkeyManager() = default;

HotkeyManager::~HotkeyManager() = default;

void HotkeyManager::addHandler(App::IHotkeyEditor* handler)
{
    if (!handler)
        return;
    handler->setHotkeyMap(m_editorMap);
    auto* object = dynamic_cast<QObject*>(handler);
    m_handlers.push_back(Handler{handler, object != nullptr, QPointer<QObject>(object)});
}

void HotkeyManager::updateHotkeys(const HotkeyMap& map)
{
    m_model = map;
    for (auto entry = map.constBegin(); entry != map.constEnd(); ++entry)
        m_editorMap[entry.key()] = KeySequence::ToQKeySequenceList(entry.value());
    for (const Handler& handler : m_handlers) {
        // A null QPointer means a destroyed QObject and is skipped; a handler that is no QObject
        // can't be tracked and must outlive its use here.
        if (!handler.isObject || handler.object)
            handler.editor->setHotkeyMap(m_editorMap);
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
