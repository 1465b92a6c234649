/*
 * Gives tagged buttons several shortcuts, although QAbstractButton holds only one. updateHotkey()
 * sets the first sequence from BoundSequences() as the button's own and grabs the rest, keeping
 * their ids in m_extraShortcuts. eventFilter() reports a button's shortcut events and presses the
 * button for the grabbed ids, which the button would ignore.
 */
#include <AppFrame/Actions/HotkeyButtonHandler.h>

#include "Actions/HotkeyBus.h"

#include <AppFrame/Actions/BuiltInHotkeys.h>

#include <QEvent>
#include <QShortcutEvent>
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

namespace {

// A printable ASCII character that is neither a letter, a digit nor the space.
bool IsSymbolKey(int key)
{
    // Qt's key codes in this range equal the ASCII codes, so character literals compare directly.
    return key > 0x20 && key < 0x7f && !(key >= '0' && key <= '9') && !(key >= 'A' && key <= 'Z') &&
           !(key >= 'a' && key <= 'z');
}

void AppendOnce(QList<QKeySequence>& list, const QKeySequence& sequence)
{
    if (!sequence.isEmpty() && !list.contains(sequence))
        list.append(sequence);
}

}  // namespace

// The order of the result matters, since its first sequence becomes the button's own shortcut.
// Configured sequences come first, then built-in ones, then Shift variants: Ctrl++ alone gives
// Ctrl++ and Ctrl+Shift++, while Ctrl+S stays single because S is a letter.
QList<QKeySequence> HotkeyButtonHandler::BoundSequences(const QString& name,
                                                        const QList<QKeySequence>& sequences)
{
    QList<QKeySequence> bound;
    for (const QKeySequence& sequence : sequences)
        AppendOnce(bound, sequence);
    // An empty first sequence asks for the built-in keys too; an empty list does not.
    if (!sequences.isEmpty() && sequences.first().isEmpty()) {
        for (const QKeySequence& sequence : BuiltInActionHotkeys().value(name))
            AppendOnce(bound, sequence);
    }
    // The loop appends to bound, so it walks a copy.
    const QList<QKeySequence> typed = bound;
    for (const QKeySequence& sequence : typed) {
        const int chord = sequence[0];
        if (sequence.count() == 1 && IsSymbolKey(chord & ~Qt::KeyboardModifierMask) && !(chord & Qt::SHIFT))
            AppendOnce(bound, QKeySequence(chord | Qt::SHIFT));
    }
    return bound;
}

void HotkeyButtonHandler::updateHotkey(QAbstractButton* button)
{
    if (!button)
        return;
    // Must come first: setShortcut() replaces only the button's own shortcut, and earlier grabs
    // would stay active beside the new ones.
    releaseExtraShortcuts(button);
    const QString name = button->property(ActionTags::HOTKEY).toString();
    const QList<QKeySequence> bound = BoundSequences(name, m_hotkeys.value(name));
    button->setShortcut(bound.isEmpty() ? QKeySequence() : bound.first());
    if (bound.size() < 2)
        return;
    // An entry stays in the map until the button is destroyed, so this connection is made once per
    // button. The lambda uses the pointer only as a key.
    if (!m_extraShortcuts.contains(button))
        connect(button, &QObject::destroyed, this, [this, button] { m_extraShortcuts.remove(button); });
    QList<int>& ids = m_extraShortcuts[button];
    // Starts at 1 because sequence 0 is already the button's own shortcut.
    for (int i = 1; i < bound.size(); ++i) {
        const int id = button->grabShortcut(bound[i], Qt::WindowShortcut);
        button->setShortcutAutoRepeat(id, button->autoRepeat());
        ids.append(id);
    }
}

void HotkeyButtonHandler::releaseExtraShortcuts(QAbstractButton* button)
{
    const auto found = m_extraShortcuts.find(button);
    if (found == m_extraShortcuts.end())
        return;
    for (const int id : *found)
        button->releaseShortcut(id);
    // Empties the ids but keeps the entry, whose presence tells updateHotkey() that the destroyed
    // connection exists.
    found->clear();
}

bool HotkeyButtonHandler::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (event->type() != QEvent::Shortcut || !button)
        return AbstractHandler::eventFilter(watched, event);
    emit hotkeyApplied(watched->property(ActionTags::HOTKEY).toString());
    // The button handles its own shortcut; the others are pressed here. A key that matches two of the
    // button's sequences at once (Ctrl+Shift+= gives both Ctrl++ and Ctrl+Shift++ on X11) arrives as
    // ambiguous: it still presses the button.
    auto* shortcut = static_cast<QShortcutEvent*>(event);
    // A button without extra shortcuts yields an empty list here, so only an ambiguous event goes
    // further.
    const bool extra = m_extraShortcuts.value(button).contains(shortcut->shortcutId());
    if (!extra && !shortcut->isAmbiguous())
        return AbstractHandler::eventFilter(watched, event);
    // A disabled button is not pressed, yet the event is still consumed.
    if (button->isEnabled())
        button->animateClick();
    return true;
}

}  // namespace App
}  // namespace Zelbor
