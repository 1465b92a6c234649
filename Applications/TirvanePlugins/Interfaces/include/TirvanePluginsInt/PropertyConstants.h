#pragma once

#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

namespace Zelbor {
namespace Tirvane {

// Names of Qt dynamic properties, passed straight to QObject::setProperty and QObject::property.
namespace PropertyConstants {

// The untranslated text of a button, kept so that it can be translated again.
TIRVANEPLUGINSINT_EXPORT extern const char* const NAME;
// Marks interactive controls for the style sheets.
TIRVANEPLUGINSINT_EXPORT extern const char* const UI_INTERACTION;
// The position of a context-menu click as fractions of the image background, while the menu shows.
TIRVANEPLUGINSINT_EXPORT extern const char* const MENU_POSITION;
// The fill colour of a slider groove between its allowed bounds.
TIRVANEPLUGINSINT_EXPORT extern const char* const FILL_COLOR;
// The mode a button stands for.
TIRVANEPLUGINSINT_EXPORT extern const char* const MODE;
// The text of a control's custom tool tip.
TIRVANEPLUGINSINT_EXPORT extern const char* const TOOLTIP;
TIRVANEPLUGINSINT_EXPORT extern const char* const STATE;
// True while the pointer is over a widget whose hover state the style follows.
TIRVANEPLUGINSINT_EXPORT extern const char* const HOVERED;
// Marks the scene item that shows the document image.
TIRVANEPLUGINSINT_EXPORT extern const char* const MAIN_CANVAS;
// The position of a button inside a tool button with a menu.
TIRVANEPLUGINSINT_EXPORT extern const char* const ORDER;
// The kind of a retouch control button.
TIRVANEPLUGINSINT_EXPORT extern const char* const TYPE;
// The priority by which actions that panels add to the Help menu are ordered.
TIRVANEPLUGINSINT_EXPORT extern const char* const DYNAMIC_MENU_ACTION_PRIORITY;
// Whether an action switched off with the whole menu comes back with it (MenuHold).
TIRVANEPLUGINSINT_EXPORT extern const char* const TEMPORARILY_DISABLED;

}  // namespace PropertyConstants
}  // namespace Tirvane
}  // namespace Zelbor
