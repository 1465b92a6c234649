/*
 * Sets the configured key sequences on tagged actions and reports when one is used. handle()
 * installs the event filter when rememberObject() returns true, then applies the shortcuts found
 * in m_hotkeys under the action's hotkey name. The filter only emits hotkeyApplied and passes the
 * event on, so the action still triggers by itself.
 */
#include <AppFrame/Actions/HotkeyActionHandler.h>

#include "Actions/HotkeyBus.h"

#include <QEvent>
#include <QVariant>

namespace Zelbor {
namespace App {

namespace {

QString HotkeyName(const QObject* object)
{
    return object->property(ActionTags::HOTKEY).toString();
}

}  // namespace

HotkeyActionHandler::HotkeyActionHandler(QObject* parent) : AbstractHandler(parent)
{
    RegisterHotkeyAppliedEmitter(this);
}

HotkeyActionHandler::~HotkeyActionHandler() = default;

bool HotkeyActionHandler::accepts(QObject* object) const
{
    return qobject_cast<QAction*>(object) && hasTag(object);
}

void HotkeyActionHandler::handle(QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    if (!action)
        return;
    if (rememberObject(action))
        action->installEventFilter(this);
    updateHotkey(action);
}

void HotkeyActionHandler::update()
{
    updateHotkeys();
}

void HotkeyActionHandler::updateHotkey(QAction* action)
{
    if (!action)
        return;
    // Empty sequences are dropped, so an empty one followed by Ctrl+H leaves just Ctrl+H. A name
    // missing from m_hotkeys gives an empty list, which removes the action's shortcuts.
    QList<QKeySequence> sequences;
    for (const QKeySequence& sequence : m_hotkeys.value(HotkeyName(action))) {
        if (!sequence.isEmpty())
            sequences.append(sequence);
    }
    action->setShortcuts(sequences);

    // Another text, or no property at all, leaves the action's present context unchanged.
    const QString context = action->property(ActionTags::HOTKEY_CONTEXT).toString();
    if (context == QLatin1String("widget"))
        action->setShortcutContext(Qt::WidgetShortcut);
    else if (context == QLatin1String("window"))
        action->setShortcutContext(Qt::WindowShortcut);
    else if (context == QLatin1String("application"))
        action->setShortcutContext(Qt::ApplicationShortcut);
}

bool HotkeyActionHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut && qobject_cast<QAction*>(watched))
        emit hotkeyApplied(HotkeyName(watched));
    return AbstractHandler::eventFilter(watched, event);
}

}  // namespace App
}  // namespace Zelbor
