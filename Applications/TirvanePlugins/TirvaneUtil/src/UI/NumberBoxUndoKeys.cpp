/*
 * Filters Qt's ShortcutOverride event, which reaches the focus widget before a shortcut is
 * triggered. If the focus lies in a number box and the key belongs to an enabled action, the event
 * is ignored and withheld from the box, which therefore cannot claim the key. Other events take
 * the usual way.
 */
#include "UI/NumberBoxUndoKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

namespace Zelbor {
namespace Tirvane {

NumberBoxUndoKeys::NumberBoxUndoKeys(QList<QPointer<QAction>> actions, QObject* parent)
    : QObject(parent), m_actions(std::move(actions))
{
}

bool NumberBoxUndoKeys::InNumberBox(const QWidget* widget)
{
    // While digits are typed the focus may be in the spin box's inner line edit, hence the look at
    // the parent.
    return widget && (qobject_cast<const QAbstractSpinBox*>(widget) ||
                      qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()));
}

bool NumberBoxUndoKeys::IsActionKey(const QKeyEvent& key) const
{
    // The keypad bit is dropped because shortcuts are normally defined without it.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const QKeySequence pressed(static_cast<int>(modifiers) | key.key());
    for (const QPointer<QAction>& action : m_actions) {
        if (!action || !action->isEnabled())
            continue;
        for (const QKeySequence& sequence : action->shortcuts()) {
            if (sequence.matches(pressed) == QKeySequence::ExactMatch)
                return true;
        }
    }
    return false;
}

bool NumberBoxUndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !InNumberBox(QApplication::focusWidget()))
        return QObject::eventFilter(watched, event);
    if (!IsActionKey(*static_cast<QKeyEvent*>(event)))
        return QObject::eventFilter(watched, event);
    // Not overridden: the shortcut goes to the action.
    event->ignore();
    return true;
}

}  // namespace Tirvane
}  // namespace Zelbor
