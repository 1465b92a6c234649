/*
 * Carries colours from a style sheet into the application's palette. The widget's colour
 * properties are filled when it is polished; event() then copies the valid ones into a palette and
 * installs it for the whole application. Colours the style sheet leaves out keep their present
 * values.
 */
#include <QtBridge/Widgets/StyledPalette.h>

#include <QApplication>
#include <QEvent>
#include <QPalette>

#include <glog/logging.h>

namespace Zelbor {
namespace Util {
namespace {

// Ties a property name to the palette slot its colour goes to; the name must match the widget's
// property exactly.
struct PaletteEntry
{
    const char* property;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Order matters: entries for all groups also write the disabled colours, so the disabled entries
// must follow them. "text" sets the disabled text as well, and "disabledText" then replaces it.
const PaletteEntry PALETTE_ENTRIES[] = {
    {"window", QPalette::All, QPalette::Window},
    {"windowText", QPalette::All, QPalette::WindowText},
    {"base", QPalette::All, QPalette::Base},
    {"alternateBase", QPalette::All, QPalette::AlternateBase},
    {"toolTipBase", QPalette::All, QPalette::ToolTipBase},
    {"toolTipText", QPalette::All, QPalette::ToolTipText},
    {"placeholderText", QPalette::All, QPalette::PlaceholderText},
    {"text", QPalette::All, QPalette::Text},
    {"button", QPalette::All, QPalette::Button},
    {"buttonText", QPalette::All, QPalette::ButtonText},
    {"brightText", QPalette::All, QPalette::BrightText},
    {"highlight", QPalette::All, QPalette::Highlight},
    {"highlightedText", QPalette::All, QPalette::HighlightedText},
    {"link", QPalette::All, QPalette::Link},
    {"linkVisited", QPalette::All, QPalette::LinkVisited},
    {"disabledWindowText", QPalette::Disabled, QPalette::WindowText},
    {"disabledText", QPalette::Disabled, QPalette::Text},
    {"disabledButtonText", QPalette::Disabled, QPalette::ButtonText},
    {"disabledBase", QPalette::Disabled, QPalette::Base},
    {"disabledButton", QPalette::Disabled, QPalette::Button},
    {"disabledHighlight", QPalette::Disabled, QPalette::Highlight},
    {"disabledHighlightedText", QPalette::Disabled, QPalette::HighlightedText},
};

}  // namespace

StyledPalette::StyledPalette(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StyledPalette"));
    // Lets the widget be shown, and so polished, without appearing on the screen.
    setAttribute(Qt::WA_DontShowOnScreen);
}

bool StyledPalette::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The style sheet has set the colour properties once the base has handled the polish.
    if (event->type() == QEvent::Polish)
        ApplyToApplication();
    return handled;
}

void StyledPalette::ApplyToApplication() const
{
    // Starts from the current palette, so roles without a property survive.
    QPalette palette = QApplication::palette();
    int changed = 0;
    for (const PaletteEntry& entry : PALETTE_ENTRIES) {
        // A property that is missing or not set converts to an invalid colour and is skipped.
        const QColor color = property(entry.property).value<QColor>();
        if (!color.isValid())
            continue;
        if (entry.group == QPalette::All) {
            // Without a group argument the colour is set for the active, inactive and disabled
            // groups together.
            palette.setColor(entry.role, color);
        } else {
            palette.setColor(entry.group, entry.role, color);
        }
        ++changed;
    }
    VLOG(30) << "Style sheet palette: " << changed << " colours";
    // Installing a palette makes widgets update, so it is skipped when no colour was given.
    if (changed > 0)
        QApplication::setPalette(palette);
}

}  // namespace Util
}  // namespace Zelbor
