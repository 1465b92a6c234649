#pragma once

#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneInt {

// Channel names of the named-signal bus (Util::ObjectsConnector) shared by the windows, panels, drawing
// tools and services of every library. A channel carries the arguments of the Qt signal registered on it;
// a receiver takes the same list or the first arguments of it. On a pull channel the receivers fill a
// reference during the emit and the emitter reads it right after. Each value equals the constant's name,
// except SHOW_IMAGE_WITH_MASK.
namespace IObjectsConnectorID {

// Open this file as the document. Arguments: const QString& path.
TIRVANEPLUGINSINT_EXPORT extern const QString OPEN_FILE;
// The window's export button asks for the Save action. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString SAVE_FILE;
// Hand (drag) mode switched on or off. Arguments: bool on.
TIRVANEPLUGINSINT_EXPORT extern const QString DRAG_MODE_ACTIVATED;
// The interface language changed; translate again. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString LOCALE_CHANGED;
// The companion application asks for a language. Arguments: const QString& locale name.
TIRVANEPLUGINSINT_EXPORT extern const QString LOCALE_CHANGE_REQUEST;
// Veto round before the tool changes; a panel may refuse through the reply object. Arguments:
// RequestResponse&.
TIRVANEPLUGINSINT_EXPORT extern const QString REQUEST_TOOL_CHANGE;
// Pull: ask the editing window for its menu provider. Arguments: IAppMenuProvider*&.
TIRVANEPLUGINSINT_EXPORT extern const QString REQUEST_MENU_PROVIDER;
// The panel stack switched to this tool. Arguments: int tool id.
TIRVANEPLUGINSINT_EXPORT extern const QString ACTIVATE_TOOL_WIDGET;
// Activate a tool as if its button were clicked. Arguments: int tool id, int reason.
TIRVANEPLUGINSINT_EXPORT extern const QString EMULATE_USERCLICK_TOOL;
// A named slider is changing; paint modes read their brush settings again. Arguments: int value.
TIRVANEPLUGINSINT_EXPORT extern const QString UPDATE_SETTINGS;
// The session is about to be saved; compare mode ends. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString ABOUT_TO_SAVE_SESSION;
// A control gives the keyboard focus back to the workspace view, or takes it. Arguments: bool.
TIRVANEPLUGINSINT_EXPORT extern const QString SET_WORKSPACE_FOCUS;
// No document is open any more. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString WORKSPACECONTROLLER_EMPTY;
// The current document is about to be replaced; drop state that refers to it. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString BEFORE_RESET_WORKSPACECONTROLLER;
// A new document is active. Arguments: const std::weak_ptr<IWorkspaceController>&.
TIRVANEPLUGINSINT_EXPORT extern const QString AFTER_RESET_WORKSPACECONTROLLER;
// Pull: fill in the current document. Arguments: std::weak_ptr<IWorkspaceController>&.
TIRVANEPLUGINSINT_EXPORT extern const QString GET_WORKSPACE_CONTROLLER;
// Pull: fill in the current tool id (for progress texts). Arguments: int&.
TIRVANEPLUGINSINT_EXPORT extern const QString GET_TOOL_ID;
// Report an error; the main window shows it. Arguments: const DovizIded::ICoreEventHandler::ThrowEvent&.
TIRVANEPLUGINSINT_EXPORT extern const QString THROW;
// A save is about to happen; commit pending edits. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString SAVE_FILE_BEFORE;
// A file was saved. Arguments: const QString& path.
TIRVANEPLUGINSINT_EXPORT extern const QString SAVE_FILE_AFTER;
// A window control was used; current drawing and held hotkeys are cancelled. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString UI_CONTROL_USED;
// A key event no drawing tool consumed, offered to panels. Arguments: QKeyEvent*.
TIRVANEPLUGINSINT_EXPORT extern const QString UNHANDLED_KEY_EVENT;
// Redraw the frame on the canvas. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString RESET_FRAME;
// An error worth counting in usage statistics. Arguments: const std::string& name, const std::string&
// value.
TIRVANEPLUGINSINT_EXPORT extern const QString STATISTIC_ERROR;
// Show the image with the selection mask overlay. Arguments: bool, bool.
TIRVANEPLUGINSINT_EXPORT extern const QString SHOW_IMAGE_WITH_MASK;
// New description text of the running progress. Arguments: QString.
TIRVANEPLUGINSINT_EXPORT extern const QString PROGRESS_DESCRIPTION_CHANGED;
// Disable or enable the Redo button. Arguments: bool.
TIRVANEPLUGINSINT_EXPORT extern const QString DISABLE_REDO;
// The document started or finished rendering; overlays hide or freeze. Arguments: bool started.
TIRVANEPLUGINSINT_EXPORT extern const QString RENDERING_STARTED;
// Editing is locked while the editing core's drawer is busy. Arguments: bool locked.
TIRVANEPLUGINSINT_EXPORT extern const QString CORE_DRAWER_LOCK;
// A tool's long work on the document (the work that makes its step) started or ended. Unlike
// CORE_DRAWER_LOCK, an undo's or redo's own processing does not count. Arguments: bool busy.
TIRVANEPLUGINSINT_EXPORT extern const QString DOCUMENT_WORK_BUSY;
// An Edit-menu action was chosen; the active tool carries it out. Arguments: MenuActionType.
TIRVANEPLUGINSINT_EXPORT extern const QString EDIT_MENU_ACTION_TRIGGERED;
// A tool tells which Edit actions are available. Arguments: MenuActionType mask.
TIRVANEPLUGINSINT_EXPORT extern const QString EDIT_MENU_ACTION_COPY_ENABLE;
// A click landed inside a selected area; enable the matching Edit actions. Arguments: MenuActionType.
TIRVANEPLUGINSINT_EXPORT extern const QString SELECTED_AREA_CLICKED_INSIDE;
// A usage-statistics event. Arguments: const std::string& event name, const DovizIded::ParamListString&
// parameters.
TIRVANEPLUGINSINT_EXPORT extern const QString TRACK_EVENT_STRING;
// A usage-statistics event sent once per name and parameters. Arguments: same as above.
TIRVANEPLUGINSINT_EXPORT extern const QString TRACK_ONCE_EVENT_STRING;
// Put this frame on the clipboard. Arguments: const SP<const Proc::IDataVideo>& frame.
TIRVANEPLUGINSINT_EXPORT extern const QString COPY_FRAME_TO_CLIPBOARD;
// Copy the selected scene items. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString COPY_SELECTED_SCENE_ITEMS_TO_CLIPBOARD;
// The active paint mode changed. Arguments: int tool id.
TIRVANEPLUGINSINT_EXPORT extern const QString DRAWING_TOOL_CHANGED;
// Paste an image at a position. Arguments: const QPixmap& image, const QPointF& position.
TIRVANEPLUGINSINT_EXPORT extern const QString PASTE_IMAGE;
// The workspace is shown; background downloads may start. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString READY_FOR_DOWNLOADING_MEDIA;
// Retry a failed download. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString RETRY_DOWNLOAD_ATTEMPT;
// Pull: hand over the current drawing tool. Arguments: IRequestCurrentDrawingTool&.
TIRVANEPLUGINSINT_EXPORT extern const QString REQUEST_CURRENT_DRAWING_TOOL;
// The view's bracket keys ask for a smaller or larger brush. Arguments: bool larger.
TIRVANEPLUGINSINT_EXPORT extern const QString BRUSH_SIZE_CHANGED;
// A held hotkey was pressed or released. Arguments: the hotkey id, bool pressed.
TIRVANEPLUGINSINT_EXPORT extern const QString HOTKEY_ACTIVATED;
// Enable or disable the menu bar while a modal overlay is shown. Arguments: bool.
TIRVANEPLUGINSINT_EXPORT extern const QString ENABLE_MENU;
// Enable or disable dropping files on the window. Arguments: bool.
TIRVANEPLUGINSINT_EXPORT extern const QString SET_FILE_DROP_ENABLED;
// The view's zoom factor changed. Arguments: double scale.
TIRVANEPLUGINSINT_EXPORT extern const QString SCALE_CANCHED;
// A reset mode was switched on or off. Arguments: ResetMode, bool on.
TIRVANEPLUGINSINT_EXPORT extern const QString RESET_MODE_ACTIVATED;
// A guide overlay is shown or hidden. Arguments: bool shown.
TIRVANEPLUGINSINT_EXPORT extern const QString GUIDE_WIDGET_ACTIVATED;
// Add a tool's action to the Help menu. Arguments: QAction*.
TIRVANEPLUGINSINT_EXPORT extern const QString ADD_HELP_ACTION;
// Remove it again. Arguments: QAction*.
TIRVANEPLUGINSINT_EXPORT extern const QString REMOVE_HELP_ACTION;
// The screen resolution changed; cursors are rebuilt. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString SCREEN_DPI_CHANGED;
// Hide custom tool tips (the main window was deactivated). No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString HIDE_CUSTOM_TOOLTIPS;
// Choose the progress-bar kind for the next long operation. Arguments: ProgressBarWidgetType.
TIRVANEPLUGINSINT_EXPORT extern const QString SET_PROGRESS_BAR_WIDGET;
// Hand a progress bar to the controller. Arguments: const IProgressBar*.
TIRVANEPLUGINSINT_EXPORT extern const QString SET_PROGRESS_BAR;
// A tool panel was built (for hotkey and action parsing). Arguments: QWidget*.
TIRVANEPLUGINSINT_EXPORT extern const QString WIDGET_CREATED;
// Before-and-after compare switched on or off. Arguments: bool on, Tirvane::CompareType.
TIRVANEPLUGINSINT_EXPORT extern const QString COMPARE_IS_ACTIVE;
// The compare drawing tool could not be made; compare ends. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString COMPARE_TOOL_ERROR_CREATE;
// Ask for a thumbnail. Arguments: RudidUtil::IPreviewRequester*, const QString& name, const ioPath& path,
// int width, int height.
TIRVANEPLUGINSINT_EXPORT extern const QString REGISTER_PREVIEW_REQUEST;
// Cancel a requester's thumbnail requests. Arguments: RudidUtil::IPreviewRequester*.
TIRVANEPLUGINSINT_EXPORT extern const QString UNREGISTER_PREVIEW_REQUEST;
// The recent-projects list changed. No arguments.
TIRVANEPLUGINSINT_EXPORT extern const QString RECENT_PROJECTS_CHANGED;
// Disable or enable the compare buttons. Arguments: bool.
TIRVANEPLUGINSINT_EXPORT extern const QString DEACTIVATE_COMPARE_BUTTONS;
// Enable or disable opening files (off while the companion application started the program). Arguments:
// bool.
TIRVANEPLUGINSINT_EXPORT extern const QString ENABLE_OPEN_FILES;
// Enable or disable the File Information action. Arguments: bool.
TIRVANEPLUGINSINT_EXPORT extern const QString ENABLE_FILE_INFO_BUTTON;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneInt
}  // namespace Tirvane
}  // namespace Zelbor
