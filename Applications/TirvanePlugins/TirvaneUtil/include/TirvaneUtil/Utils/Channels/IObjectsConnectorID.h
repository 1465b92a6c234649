#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>

// Channel names of the named-signal bus (Util::ObjectsConnector) that belong to the utility library,
// grouped by the area that uses them. The rules of TirvaneInt::IObjectsConnectorID hold; the values equal
// the constants' names, except in the IPC, Hotkey and Selection groups, whose values carry a prefix.

namespace Zelbor {
namespace Tirvane {

// Text shapes.
namespace TirvaneUtilText {
namespace IObjectsConnectorID {

// A text shape group asks its drawing tool to split the group at an index. Arguments: int index.
TIRVANEUTIL_EXPORT extern const QString TEXT_SPLIT_SHAPE_GROUP;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneUtilText

// Shapes in general.
namespace TirvaneShapes {
namespace IObjectsConnectorID {

// The current item of a shape group changed. Arguments: int old index, int new index.
TIRVANEUTIL_EXPORT extern const QString SHAPE_CHANGE_CURRENT_ITEM;
// Move the selected shape item in stacking order. Arguments: int.
TIRVANEUTIL_EXPORT extern const QString SHAPE_ITEM_CHANGE_Z_ORDER;
// A shape item was selected; panels update their controls. Arguments: int index.
TIRVANEUTIL_EXPORT extern const QString SHAPE_ITEM_SELECTED;
// A panel pushes the edited shape state to the shape drawing tool. Arguments: DovizIded::ShapeInfo.
TIRVANEUTIL_EXPORT extern const QString SHAPE_ITEM_STATE_CHANGED;
// Live preview of a shape state while a control is dragged. Arguments: DovizIded::ShapeInfo.
TIRVANEUTIL_EXPORT extern const QString SHAPE_ITEM_STATE_PREVIEW;
// A shape-state preview begins. No arguments.
TIRVANEUTIL_EXPORT extern const QString SHAPE_ITEM_STATE_PREVIEW_START;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneShapes

// The magnetic lasso.
namespace TirvaneLasso {
namespace IObjectsConnectorID {

// The magnetic lasso's subtract mode on or off. Arguments: bool on.
TIRVANEUTIL_EXPORT extern const QString MAGNETIC_LASSO_MINUS_ACTIVATED;
// Clear the magnetic lasso selection. No arguments.
TIRVANEUTIL_EXPORT extern const QString MAGNETIC_LASSO_RESET_ALL;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneLasso

// The workspace: document, scene, view, film strip and projects.
namespace Workspace {
namespace IObjectsConnectorID {

// The scene copied its selected items; the serialised text goes to the clipboard. Arguments: const
// std::string& serialised shapes.
TIRVANEUTIL_EXPORT extern const QString COPY_SCENE_ITEMS;
// The view's delete hotkey asks the film strip to delete the current file. No arguments.
TIRVANEUTIL_EXPORT extern const QString DELETE_FILE;
// Switch the view's drag tips on or off. Arguments: bool.
TIRVANEUTIL_EXPORT extern const QString DRAG_TIPS_ENABLED;
// The film strip's current file changed. Arguments: int index.
TIRVANEUTIL_EXPORT extern const QString FILE_INDEX_CHANGED;
// The film strip's file list changed. Arguments: const std::vector<std::string>& paths, int current index.
TIRVANEUTIL_EXPORT extern const QString FILE_LIST_CHANGED;
// The browsed folder became empty. No arguments.
TIRVANEUTIL_EXPORT extern const QString FOLDER_EMPTY;
// Pull: hand over the film strip's visibility controller. Arguments: IBandVisibleController*&.
TIRVANEUTIL_EXPORT extern const QString GET_BAND_VISIBLE_CONTROLLER;
// Arrow key in the view: next file. No arguments.
TIRVANEUTIL_EXPORT extern const QString NEXT_FILE_ARROW;
// Page key in the view: next page of files. No arguments.
TIRVANEUTIL_EXPORT extern const QString NEXT_FILE_PAGE;
// An early, reduced picture of the file being opened, shown until the document's first frame.
// Arguments: const QImage& picture, const QSize& size of the whole image.
TIRVANEUTIL_EXPORT extern const QString OPENING_PREVIEW;
// A file failed to open; open the next one. Arguments: const std::vector<std::string>& files, int failed
// index, int direction.
TIRVANEUTIL_EXPORT extern const QString OPEN_FILE_AFTER_ERROR;
// A dropped image (or the demo photo) becomes a new document. Arguments: const QPixmap&.
TIRVANEUTIL_EXPORT extern const QString OPEN_FILE_IMAGE_DROP;
// An image pasted from the clipboard becomes a new document. Arguments: const QPixmap&.
TIRVANEUTIL_EXPORT extern const QString OPEN_FILE_IMAGE_PASTE;
// Open this project file. Arguments: const QString& path.
TIRVANEUTIL_EXPORT extern const QString OPEN_PROJECT;
// Open a project chosen in a dialog. No arguments.
TIRVANEUTIL_EXPORT extern const QString OPEN_PROJECT_AS;
// Paste serialised scene items at a position. Arguments: const std::string& serialised shapes, const
// QPointF& position.
TIRVANEUTIL_EXPORT extern const QString PASTE_SCENE_ITEMS;
// Reopen the document pushed before. No arguments.
TIRVANEUTIL_EXPORT extern const QString POP_WORKSPACECONTROLLER;
// Arrow key in the view: previous file. No arguments.
TIRVANEUTIL_EXPORT extern const QString PREVIOUS_FILE_ARROW;
// Page key in the view: previous page of files. No arguments.
TIRVANEUTIL_EXPORT extern const QString PREVIOUS_FILE_PAGE;
// Keep the current document aside and close it (for example before the temporary folder moves). No
// arguments.
TIRVANEUTIL_EXPORT extern const QString PUSH_WORKSPACECONTROLLER;
// Forget the cached document of a path (the companion application changed the file). Arguments: const
// std::string& path.
TIRVANEUTIL_EXPORT extern const QString RESET_WORKSPACECONTROLLER_CACHE;
// Save the project to this path. Arguments: const QString& path.
TIRVANEUTIL_EXPORT extern const QString SAVE_PROJECT;
// Save the project to a path chosen in a dialog. No arguments.
TIRVANEUTIL_EXPORT extern const QString SAVE_PROJECT_AS;
// The original-image and compare tools switch the scene's background mode. Arguments: SceneBackgroundMode.
TIRVANEUTIL_EXPORT extern const QString SCENE_BACKGROUND_MODE_CHANGED;
// A drag and drop finished; the view updates its cursor. No arguments.
TIRVANEUTIL_EXPORT extern const QString UPDATE_CURSOR;
// Pull: hand over the view's drag and drop handler. Arguments: DragAndDropBase*&.
TIRVANEUTIL_EXPORT extern const QString GET_DRAG;

}  // namespace IObjectsConnectorID
}  // namespace Workspace

// The crop tool and its drawing-tool base.
namespace TirvaneCropBase {
namespace IObjectsConnectorID {

// The crop panel's Apply asks the crop drawing tool to crop. No arguments.
TIRVANEUTIL_EXPORT extern const QString CROP_APPLY;
// The crop rectangle changed; tool and panel keep each other in step. Arguments: const QRect&.
TIRVANEUTIL_EXPORT extern const QString CROP_AREA_CHANGED;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneCropBase

// The link to the companion application; values start with "IPC_".
namespace IPC {
namespace IObjectsConnectorID {

// Pull: is this companion application connected. Arguments: int application id, bool& connected.
TIRVANEUTIL_EXPORT extern const QString CHECK_CONNECTION;
// The link to a companion application came up or went down. Arguments: int application id, bool connected.
TIRVANEUTIL_EXPORT extern const QString CONNECTION_CHANGED;
// Ask the companion application to remove location data of a saved file. Arguments: const QString& path.
TIRVANEUTIL_EXPORT extern const QString REMOVE_GPS_INFO;
// Report a saved result file to the companion application and the film strip. Arguments: const QString&
// source, const QString& result.
TIRVANEUTIL_EXPORT extern const QString SEND_FILE;
// The file list received from the companion application. Arguments: const QStringList&.
TIRVANEUTIL_EXPORT extern const QString SEND_FILE_LIST;

}  // namespace IObjectsConnectorID
}  // namespace IPC

// Hotkey parsing; values start with "HOTKEY_".
namespace Hotkey {
namespace IObjectsConnectorID {

// Hand an action to the hotkey parser. Arguments: QAction*.
TIRVANEUTIL_EXPORT extern const QString PARSE_ACTION;
// Hand a menu to the hotkey parser. Arguments: QMenu*.
TIRVANEUTIL_EXPORT extern const QString PARSE_MENU;
// Hand a widget to the hotkey parser. Arguments: QWidget*.
TIRVANEUTIL_EXPORT extern const QString PARSE_WIDGET;

}  // namespace IObjectsConnectorID
}  // namespace Hotkey

// Selections; values start with "SELECTION_".
namespace Selection {
namespace IObjectsConnectorID {

// Clear the current selection. No arguments.
TIRVANEUTIL_EXPORT extern const QString CLEAR;
// Invert the current selection. No arguments.
TIRVANEUTIL_EXPORT extern const QString INVERT;

}  // namespace IObjectsConnectorID
}  // namespace Selection

}  // namespace Tirvane
}  // namespace Zelbor
