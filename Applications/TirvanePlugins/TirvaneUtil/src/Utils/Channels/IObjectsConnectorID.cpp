/*
 * Defines the string identifiers of the connector channels, grouped in one namespace for each area
 * of the program. A namespace is not part of the text, so the strings themselves have to differ:
 * two constants with equal text would name the same channel even from different namespaces. The
 * constants are namespace-scope QString objects, so code that runs during the static
 * initialization of another source file must not count on them being set yet.
 */
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

namespace Zelbor {
namespace Tirvane {

namespace TirvaneUtilText {
namespace IObjectsConnectorID {

// The text repeats the constant's name, as it does in the groups below down to the crop ones; the
// later groups put a prefix before it.
const QString TEXT_SPLIT_SHAPE_GROUP = QStringLiteral("TEXT_SPLIT_SHAPE_GROUP");

}  // namespace IObjectsConnectorID
}  // namespace TirvaneUtilText

namespace TirvaneShapes {
namespace IObjectsConnectorID {

const QString SHAPE_CHANGE_CURRENT_ITEM = QStringLiteral("SHAPE_CHANGE_CURRENT_ITEM");
const QString SHAPE_ITEM_CHANGE_Z_ORDER = QStringLiteral("SHAPE_ITEM_CHANGE_Z_ORDER");
const QString SHAPE_ITEM_SELECTED = QStringLiteral("SHAPE_ITEM_SELECTED");
const QString SHAPE_ITEM_STATE_CHANGED = QStringLiteral("SHAPE_ITEM_STATE_CHANGED");
const QString SHAPE_ITEM_STATE_PREVIEW = QStringLiteral("SHAPE_ITEM_STATE_PREVIEW");
// This text begins with the whole of the one before it, so identifiers have to be compared in full
// and not by their beginning.
const QString SHAPE_ITEM_STATE_PREVIEW_START = QStringLiteral("SHAPE_ITEM_STATE_PREVIEW_START");

}  // namespace IObjectsConnectorID
}  // namespace TirvaneShapes

namespace TirvaneLasso {
namespace IObjectsConnectorID {

// The long names keep these distinct without a prefix: a bare RESET_ALL would say nothing of its
// area in a log or a comparison.
const QString MAGNETIC_LASSO_MINUS_ACTIVATED = QStringLiteral("MAGNETIC_LASSO_MINUS_ACTIVATED");
const QString MAGNETIC_LASSO_RESET_ALL = QStringLiteral("MAGNETIC_LASSO_RESET_ALL");

}  // namespace IObjectsConnectorID
}  // namespace TirvaneLasso

namespace Workspace {
namespace IObjectsConnectorID {

// No two texts in this group are equal, nor does one repeat a text of another group. A new channel
// has to keep to that, whichever namespace it goes into.
const QString COPY_SCENE_ITEMS = QStringLiteral("COPY_SCENE_ITEMS");
const QString DELETE_FILE = QStringLiteral("DELETE_FILE");
const QString DRAG_TIPS_ENABLED = QStringLiteral("DRAG_TIPS_ENABLED");
const QString FILE_INDEX_CHANGED = QStringLiteral("FILE_INDEX_CHANGED");
const QString FILE_LIST_CHANGED = QStringLiteral("FILE_LIST_CHANGED");
const QString FOLDER_EMPTY = QStringLiteral("FOLDER_EMPTY");
const QString GET_BAND_VISIBLE_CONTROLLER = QStringLiteral("GET_BAND_VISIBLE_CONTROLLER");
const QString NEXT_FILE_ARROW = QStringLiteral("NEXT_FILE_ARROW");
const QString NEXT_FILE_PAGE = QStringLiteral("NEXT_FILE_PAGE");
const QString OPENING_PREVIEW = QStringLiteral("OPENING_PREVIEW");
const QString OPEN_FILE_AFTER_ERROR = QStringLiteral("OPEN_FILE_AFTER_ERROR");
const QString OPEN_FILE_IMAGE_DROP = QStringLiteral("OPEN_FILE_IMAGE_DROP");
const QString OPEN_FILE_IMAGE_PASTE = QStringLiteral("OPEN_FILE_IMAGE_PASTE");
// The plain and the AS forms are separate channels, here and for saving: a receiver registered for
// one is not registered for the other.
const QString OPEN_PROJECT = QStringLiteral("OPEN_PROJECT");
const QString OPEN_PROJECT_AS = QStringLiteral("OPEN_PROJECT_AS");
const QString PASTE_SCENE_ITEMS = QStringLiteral("PASTE_SCENE_ITEMS");
const QString POP_WORKSPACECONTROLLER = QStringLiteral("POP_WORKSPACECONTROLLER");
const QString PREVIOUS_FILE_ARROW = QStringLiteral("PREVIOUS_FILE_ARROW");
const QString PREVIOUS_FILE_PAGE = QStringLiteral("PREVIOUS_FILE_PAGE");
const QString PUSH_WORKSPACECONTROLLER = QStringLiteral("PUSH_WORKSPACECONTROLLER");
const QString RESET_WORKSPACECONTROLLER_CACHE = QStringLiteral("RESET_WORKSPACECONTROLLER_CACHE");
const QString SAVE_PROJECT = QStringLiteral("SAVE_PROJECT");
const QString SAVE_PROJECT_AS = QStringLiteral("SAVE_PROJECT_AS");
const QString SCENE_BACKGROUND_MODE_CHANGED = QStringLiteral("SCENE_BACKGROUND_MODE_CHANGED");
const QString UPDATE_CURSOR = QStringLiteral("UPDATE_CURSOR");
// The place in the list carries no meaning, as each constant is set on its own and none is
// numbered.
const QString GET_DRAG = QStringLiteral("GET_DRAG");

}  // namespace IObjectsConnectorID
}  // namespace Workspace

namespace TirvaneCropBase {
namespace IObjectsConnectorID {

const QString CROP_APPLY = QStringLiteral("CROP_APPLY");
const QString CROP_AREA_CHANGED = QStringLiteral("CROP_AREA_CHANGED");

}  // namespace IObjectsConnectorID
}  // namespace TirvaneCropBase

namespace IPC {
namespace IObjectsConnectorID {

// Here the text differs from the constant's name: CHECK_CONNECTION holds "IPC_CHECK_CONNECTION".
// Code that spells the text out instead of using the constant has to include the prefix.
const QString CHECK_CONNECTION = QStringLiteral("IPC_CHECK_CONNECTION");
const QString CONNECTION_CHANGED = QStringLiteral("IPC_CONNECTION_CHANGED");
const QString REMOVE_GPS_INFO = QStringLiteral("IPC_REMOVE_GPS_INFO");
const QString SEND_FILE = QStringLiteral("IPC_SEND_FILE");
const QString SEND_FILE_LIST = QStringLiteral("IPC_SEND_FILE_LIST");

}  // namespace IObjectsConnectorID
}  // namespace IPC

namespace Hotkey {
namespace IObjectsConnectorID {

// The prefix makes up for the short name, so PARSE_MENU becomes "HOTKEY_PARSE_MENU".
const QString PARSE_ACTION = QStringLiteral("HOTKEY_PARSE_ACTION");
const QString PARSE_MENU = QStringLiteral("HOTKEY_PARSE_MENU");
const QString PARSE_WIDGET = QStringLiteral("HOTKEY_PARSE_WIDGET");

}  // namespace IObjectsConnectorID
}  // namespace Hotkey

namespace Selection {
namespace IObjectsConnectorID {

// A word as general as CLEAR could easily be taken again by another area; as "SELECTION_CLEAR" it
// stays distinct once the namespace is gone.
const QString CLEAR = QStringLiteral("SELECTION_CLEAR");
const QString INVERT = QStringLiteral("SELECTION_INVERT");

}  // namespace IObjectsConnectorID
}  // namespace Selection

}  // namespace Tirvane
}  // namespace Zelbor
