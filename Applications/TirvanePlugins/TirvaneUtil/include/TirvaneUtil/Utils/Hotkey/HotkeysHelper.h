#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/Hotkey/KeySequence.h>

#include <QHash>
#include <QList>
#include <QString>

#include <list>
#include <string>
#include <utility>
#include <vector>

class QObject;

namespace Zelbor {
namespace App {
class AbstractParser;
}  // namespace App

namespace Tirvane {

// The application's hotkey table: the built-in default table (":/Common/configs/Hotkeys.json") with the
// user's changes ("UsersHotkeys.json" in the application's local data folder) laid over it. Each hotkey
// has a primary and a secondary sequence and belongs to a group; the groups and the order of names in
// each group follow the default table. Interface thread only.
class TIRVANEUTIL_EXPORT HotkeysHelper
{
public:
    // Element 0 the primary sequence, element 1 the secondary one.
    using HotkeyEntry = QList<KeySequence>;
    using HotkeyGroup = std::pair<std::string, QHash<QString, HotkeyEntry>>;
    using HotkeyGroups = std::vector<HotkeyGroup>;

    static const std::string HOTKEY_GROUPS;        // "HotkeyGroups"
    static const std::string HOTKEY_GROUP_NAME;    // "Group"
    static const std::string HOTKEY_SEQUENCES;     // "Sequences"
    static const std::string HOTKEY_PLUGINS;       // "Plugins"
    static const std::string HOTKEY_PLUGIN_NAME;   // "pluginName"
    static const std::string HOTKEY_NAME;          // "name"
    static const std::string HOTKEY_PRIMARY;       // "primary"
    static const std::string HOTKEY_SECONDARY;     // "secondary"
    static const std::string HOTKEY_EDITABLE;      // "editable"
    static const std::string HOTKEY_MAC;           // "mac"
    static const std::string RESOURCE_FOLDER;      // "Common"
    static const std::string DEFAULT_CONFIG;       // "Hotkeys.json"
    static const std::string DEFAULT_CONFIG_PATH;  // ":/Common/configs/Hotkeys.json"

    class HotkeysHelperImpl;

    // Reads both tables (hotkeys of tool plug-ins that did not load are left out), gives the parser a
    // CustomHotkeyButtonHandler (a child of parent) that is also registered with HotkeyManager, and
    // hands the map to HotkeyManager.
    HotkeysHelper(App::AbstractParser& parser, const std::vector<std::string>& loadedPlugins,
                  QObject* parent);
    virtual ~HotkeysHelper();

    HotkeysHelper(const HotkeysHelper&) = delete;
    HotkeysHelper& operator=(const HotkeysHelper&) = delete;

    // The groups, for reading and for replacement by the shortcut dialog.
    HotkeyGroups& hotkeysMap();
    // The names of the group at index (below the number of groups) in display order.
    std::list<QString> hotkeysOrder(size_t group) const;

    // Writes every hotkey to the user's file; failures are thrown.
    void saveHotkeys();
    // Hands the merged name-to-sequences map to HotkeyManager.
    void updateHotkeys();

    // The user's file: the local data folder and "/UsersHotkeys.json".
    static std::string UserHotkeysPath();

private:
    HotkeysHelperImpl* m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
