#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/Hotkey/KeySequence.h>

#include <AppFrame/Actions/IHotkeyEditor.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <list>

namespace Zelbor {
namespace Tirvane {

// The process-wide distributor of the hotkey map: every registered handler gets the current map when it
// registers and every later one. Handlers are not owned and stay registered; a handler that is a Qt
// object is passed over once it is destroyed. Interface thread only.
class TIRVANEUTIL_EXPORT HotkeyManager
{
public:
    using HotkeyMap = QHash<QString, QList<KeySequence>>;

    static HotkeyManager& get()
    {
        static HotkeyManager manager;
        return manager;
    }

    virtual ~HotkeyManager();

    // Hands the handler the current map (empty before the first update), then keeps it.
    void addHandler(App::IHotkeyEditor* handler);
    // Takes a new map and hands it to every handler in order of registration. Names the map lacks keep
    // the sequences they had.
    void updateHotkeys(const HotkeyMap& map);

private:
    HotkeyManager();

    struct Handler
    {
        App::IHotkeyEditor* editor = nullptr;
        bool isObject = false;
        QPointer<QObject> object;
    };

    std::list<Handler> m_handlers;
    HotkeyMap m_model;
    App::IHotkeyEditor::HotkeyMap m_editorMap;
};

}  // namespace Tirvane
}  // namespace Zelbor
