/*
 * Defines property keys as constant pointers to literals, which are ready before any dynamic
 * initialisation runs.
 */
#include <TirvanePluginsInt/PropertyConstants.h>

namespace Zelbor {
namespace Tirvane {
namespace PropertyConstants {

const char* const NAME = "name";
const char* const UI_INTERACTION = "interaction";
const char* const MENU_POSITION = "menuPosition";
const char* const FILL_COLOR = "fillColor";
const char* const MODE = "mode";
const char* const TOOLTIP = "tooltipText";
const char* const STATE = "state";
const char* const HOVERED = "hover";
const char* const MAIN_CANVAS = "mainCanvas";
const char* const ORDER = "order";
const char* const TYPE = "type";
const char* const DYNAMIC_MENU_ACTION_PRIORITY = "dynamicMenuActionPriority";
// MenuHold keeps its mark on a QAction under this key; an action without the property reads as an
// invalid QVariant, hence as not held.
const char* const TEMPORARILY_DISABLED = "TemporarilyDisabled";

}  // namespace PropertyConstants
}  // namespace Tirvane
}  // namespace Zelbor
