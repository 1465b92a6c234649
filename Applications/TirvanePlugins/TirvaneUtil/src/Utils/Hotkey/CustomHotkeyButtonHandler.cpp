/*
 * Shows a button's tooltip together with its current shortcut. The filter acts on tooltip events
 * of buttons alone, looks up the button's hotkey name in the map and puts the text up itself;
 * whatever it can't resolve goes to the base handler.
 */
#include <TirvaneUtil/Utils/Hotkey/CustomHotkeyButtonHandler.h>

#include <AppFrame/Actions/ActionTags.h>

#include <QAbstractButton>
#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>

namespace Zelbor {
namespace Tirvane {

const QString CustomHotkeyButtonHandler::TOOLTIP_TEMPLATE = QStringLiteral("%1 (%2)");

CustomHotkeyButtonHandler::CustomHotkeyButtonHandler(QObject* parent) : App::HotkeyButtonHandler(parent) {}

CustomHotkeyButtonHandler::~CustomHotkeyButtonHandler() = default;

bool CustomHotkeyButtonHandler::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (event->type() != QEvent::ToolTip || !button)
        return App::HotkeyButtonHandler::eventFilter(watched, event);

    const QString name = button->property(App::ActionTags::HOTKEY).toString();
    const auto entry = hotkeyMap().constFind(name);
    if (entry == hotkeyMap().constEnd() || entry->isEmpty())
        return App::HotkeyButtonHandler::eventFilter(watched, event);

    QString keys;
    for (const QKeySequence& sequence : *entry) {
        const QString text = sequence.toString(QKeySequence::NativeText);
        if (!text.isEmpty()) {
            keys = text;
            break;
        }
    }
    // The two-argument arg() fills both places in one pass, so a %1 inside the button's own
    // tooltip is left alone. With no tooltip text, " (Ctrl+S)" is trimmed to "(Ctrl+S)".
    const QString tip = TOOLTIP_TEMPLATE.arg(button->toolTip(), keys).trimmed();
    auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), tip, button, QRect(), button->toolTipDuration());
    return true;
}

}  // namespace Tirvane
}  // namespace Zelbor
