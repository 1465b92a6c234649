#pragma once

#include <AppFrame/Actions/IHotkeyEditor.h>
#include <AppFrame/AppFrameExport.h>

namespace Zelbor {
namespace App {

// The hotkeys an action handler starts with, before it is given the application's: Qt's standard
// bindings of the platform where there is one ("open", "save", "copy", ...), fixed sequences for the
// others ("saveAs" Ctrl+Shift+S, "hide" Ctrl+H, "hideOther" Ctrl+Alt+H, "playpause" Space, "help" F1;
// "zoomIn" also Ctrl+=). Needs the application object.
APPFRAME_EXPORT IHotkeyEditor::HotkeyMap BuiltInActionHotkeys();

}  // namespace App
}  // namespace Zelbor
