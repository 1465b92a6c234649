#include <AppFrame/Actions/HotkeyButtonHandler.h>

#include "Actions/HotkeyBus.h"

#include <QEvent>
#include <QVariant>

namespace Zelbor {
namespace App {

HotkeyButtonHandler::HotkeyButtonHandler(QObject* parent) : AbstractHandler(parent)
{
    RegisterHotkeyAppliedEmitter(this);
}

HotkeyButtonHandler::~HotkeyButtonHandler() = default;

bool HotkeyButtonHandler::accepts(QObject* object) const
{
    return qobject_cast<QAbstractButton*>(object) && hasTag(object);
}

void HotkeyButtonHandler::handle(QObject* object)
{
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button)
        return;
    if (rememberObject(button))
        button->installEventFilter(this);
    updateHotkey(button);
}

void HotkeyButtonHandler::update()
{
    updateHotkeys();
}

void HotkeyButtonHandler::updateHotkey(QAbstractButton* button)
{
    if (!button)
        return;
    QKeySequence shortcut;
    for (const QKeySequence& sequence : m_hotkeys.value(button->property(ActionTags::HOTKEY).toString())) {
        if (!sequence.isEmpty()) {
            shortcut = sequence;
            break;
        }
    }
    button->setShortcut(shortcut);
}

bool HotkeyButtonHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut && qobject_cast<QAbstractButton*>(watched))
        emit hotkeyApplied(watched->property(ActionTags::HOTKEY).toString());
    return AbstractHandler::eventFilter(watched, event);
}

}  // namespace App
}  // namespace Zelbor
