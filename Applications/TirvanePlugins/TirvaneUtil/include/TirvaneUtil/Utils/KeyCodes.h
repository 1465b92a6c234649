#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

class QKeyEvent;
class QString;

namespace Zelbor {
namespace Tirvane {

// Hotkeys work whatever keyboard layout is active: the physical key's native code is turned into the
// Qt key the same key gives on the US layout, so a shortcut on A also fires when a Cyrillic layout
// delivers EF for that key.
//
// The native code is the layout-independent code of the physical key that the X11 and Wayland
// platforms report as QKeyEvent::nativeScanCode(): the XKB key code, that is the Linux input event code
// plus 8 (KEY_A = 30 gives 38). The table covers the keys below; every other key (Return, Tab, Space,
// the other keypad digits, F11, the modifiers) comes back as the event's own Qt key.
//
//   letters:      24 Q, 25 W, 26 E, 27 R, 28 T, 29 Y, 30 U, 31 I, 32 O, 33 P, 38 A, 39 S, 40 D, 41 F,
//                 42 G, 43 H, 44 J, 45 K, 46 L, 52 Z, 53 X, 54 C, 55 V, 56 B, 57 N, 58 M
//   digits:       10 1, 11 2, 12 3, 13 4, 14 5, 15 6, 16 7, 17 8, 18 9, 19 0
//   punctuation:  94 section (the extra key of ISO keyboards beside the left Shift), 21 Equal,
//                 20 Minus, 35 BracketRight, 34 BracketLeft, 48 Apostrophe, 47 Semicolon,
//                 51 Backslash, 59 Comma, 61 Slash, 60 Period, 49 QuoteLeft
//   editing:      22 Backspace, 9 Escape, 119 Delete, 110 Home, 115 End, 112 PageUp, 117 PageDown,
//                 113 Left, 114 Right, 116 Down, 111 Up
//   keypad:       91 Period, 63 Asterisk, 86 Plus, 106 Slash, 82 Minus, 90 0, 79 7 (the plain keys)
//   function:     67 F1 ... 76 F10, 96 F12, 191 F13
//
// A native code of 0 (no physical key known) keeps the Qt key, except that Cyrillic EF becomes A.
// An unmapped key is logged at error level, once per native code and Qt key, and its Qt key returned.
TIRVANEUTIL_EXPORT int QtKeyCode(int qtKey, unsigned int nativeKey);

// The same for the X11 and Wayland platforms, which report the XKB keysym of the pressed key as
// QKeyEvent::nativeVirtualKey() (XK_Control_L 0xffe3, XK_space 0x20, XK_a 0x61, XK_KP_Add 0xffab) and
// its XKB key code as nativeScanCode(). The keysym decides for the printable ASCII characters (letters
// as their upper-case key, "+" as Key_Plus whether typed with Shift or not), the modifiers, the
// editing, movement and function keys, and the keypad (as the plain keys, KP_Add as Key_Plus). Other
// keysyms, such as the letters of a Cyrillic or Greek layout, fall back on the physical key through
// the key-code table above, so that EF on the A key still gives A. What neither knows is logged once.
TIRVANEUTIL_EXPORT int QtKeyCodeFromKeysym(int qtKey, unsigned int keysym, unsigned int keycode);

// The layout-independent key of an event, read as the named Qt platform reports key events: keysyms
// on "xcb" and "wayland*", the key code table on every other platform.
TIRVANEUTIL_EXPORT int QtKeyCode(const QKeyEvent& event, const QString& platformName);

// The layout-independent key of an event on the running platform (QGuiApplication::platformName()).
TIRVANEUTIL_EXPORT int QtKeyCode(const QKeyEvent* event);

// Forgets which unmapped keys were logged, so that the next miss of each is logged again. The tests
// call it: the suites of one process press keys too.
TIRVANEUTIL_EXPORT void ForgetReportedKeyMisses();

// Whether the event is an arrow key with no modifier or with the keypad modifier alone.
TIRVANEUTIL_EXPORT bool IsArrowMoveEvent(const QKeyEvent* event);

}  // namespace Tirvane
}  // namespace Zelbor
