#pragma once

#include <AppFrame/Actions/ActionTags.h>
#include <AppFrame/Actions/BuiltInHotkeys.h>
#include <AppFrame/Actions/IHotkeyEditor.h>
#include <AppFrame/Actions/TagsProvider.h>

#include <QAction>
#include <QList>
#include <QPointer>

#include <type_traits>

namespace Zelbor {
namespace App {

// The hotkey side of a handler of T (actions, buttons): the objects it handled, each tagged with a
// hotkey name ("hotkeyTag"), and the map they take their sequences from. An action handler starts
// with the built-in map (BuiltInActionHotkeys), any other with an empty one; setHotkeyMap replaces it.
template <class T>
class HotkeyHandler : public virtual IHotkeyEditor, public virtual TagsProvider
{
public:
    HotkeyHandler()
    {
        m_tags.append(QString::fromLatin1(ActionTags::HOTKEY));
        if constexpr (std::is_same<T, QAction>::value)
            m_hotkeys = BuiltInActionHotkeys();
    }
    ~HotkeyHandler() override = default;

    void setHotkeyMap(const HotkeyMap& map) override
    {
        m_hotkeys = map;
        updateHotkeys();
    }

    const HotkeyMap& hotkeyMap() const { return m_hotkeys; }

    // Gives every handled object the sequences of its name again.
    void updateHotkeys()
    {
        for (T* object : handledObjects())
            updateHotkey(object);
    }

    // Gives the object the sequences of its name.
    virtual void updateHotkey(T* object) = 0;

    // The handled objects that still exist, in the order they were first handled.
    QList<T*> handledObjects() const
    {
        QList<T*> objects;
        for (const auto& object : m_objects) {
            if (object)
                objects.append(object.data());
        }
        return objects;
    }

protected:
    // Remembers the object once; returns whether it is new.
    bool rememberObject(T* object)
    {
        if (handledObjects().contains(object))
            return false;
        m_objects.append(QPointer<T>(object));
        return true;
    }

    QList<QPointer<T>> m_objects;
    HotkeyMap m_hotkeys;
};

}  // namespace App
}  // namespace Zelbor
