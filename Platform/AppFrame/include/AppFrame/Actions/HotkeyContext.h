#pragma once

#include <AppFrame/AppFrameExport.h>

#include <QString>

namespace Zelbor {
namespace App {
namespace HotkeyContext {

// The values of "hotkeyContextTag" and the bus channel of applied hotkeys. Declared here, defined once
// by the application's shared utility library (TirvaneUtil), which every user of them links. The hotkey
// handlers of this library read the same texts: "widget", "window", "application" and
// "HOTKEY_APPLIED_EVENT".
APPFRAME_EXPORT extern const QString CONTEXT_WIDGET;
APPFRAME_EXPORT extern const QString CONTEXT_WINDOW;
APPFRAME_EXPORT extern const QString CONTEXT_APPLICATION;
APPFRAME_EXPORT extern const QString HOTKEY_APPLIED_EVENT;

}  // namespace HotkeyContext
}  // namespace App
}  // namespace Zelbor
