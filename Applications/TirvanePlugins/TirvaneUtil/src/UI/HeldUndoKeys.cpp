#include "UI/HeldUndoKeys.h"

#include "UI/NumberBoxUndoKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include <utility>

namespace Zelbor {
namespace Tirvane {

HeldUndoKeys::HeldUndoKeys(QList<QPointer<QAction>> actions, std::function<bool()> held,
                           std::function<void(QAction*)> keep, QObject* parent)
    : QObject(parent), m_actions(std::move(actions)), m_held(std::move(held)), m_keep(std::move(keep))
{
}

QAction* HeldUndoKeys::ActionOfKey(const QKeyEvent& key) const
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const QKeySequence pressed(static_cast<int>(modifiers) | key.key());
    for (const QPointer<QAction>& action : m_actions) {
        if (!action)
            continue;
        for (const QKeySequence& sequence : action->shortcuts()) {
            if (sequence.matches(pressed) == QKeySequence::ExactMatch)
                return action.data();
        }
    }
    return nullptr;
}

bool HeldUndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Qt asks the focus whether it overrides a key before it looks for a shortcut; the question goes on to
    // the focus's parents, and is looked at once, where it starts.
    if (event->type() != QEvent::ShortcutOverride || m_asking || !m_held || !m_held())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QAction* action = ActionOfKey(*key);
    if (!action)
        return QObject::eventFilter(watched, event);
    if (!NumberBoxUndoKeys::InNumberBox(QApplication::focusWidget())) {
        m_asking = true;
        key->ignore();
        QCoreApplication::sendEvent(watched, key);
        m_asking = false;
        if (key->isAccepted())
            return true;
    }
    if (m_keep)
        m_keep(action);
    // Answered here: the held action takes no shortcut, and the press goes to the focus as a plain key.
    key->accept();
    return true;
}

}  // namespace Tirvane
}  // namespace Zelbor
