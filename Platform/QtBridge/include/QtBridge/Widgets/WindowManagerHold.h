#pragma once

#include <QtBridge/QtBridgeExport.h>

struct xcb_connection_t;

namespace Zelbor {
namespace Util {

// Holds the X server for this application alone while it lives: the window manager and every other
// client wait, and the window tree stays as it is. Qt hides a modal window by asking the server which
// window lies under the pointer, walking down from the top-level window it finds there; the window
// manager takes down the frame of the window being hidden at the same time, and when it wins the race
// the walk names a frame that is gone and Qt prints an X error (BadWindow). Hiding such a window under a
// hold makes the walk see the tree as it was; the window manager catches up once the hold ends.
//
// Keep the hold short and never wait for another client under it (no event loop, no drag, no clipboard):
// that client cannot answer until the hold ends. Outside X11 (the offscreen platform of the tests, Wayland,
// another system) it does nothing. Holds nest: the outermost one holds the server, and lets it go.
class QTBRIDGE_EXPORT WindowManagerHold
{
public:
    WindowManagerHold();
    ~WindowManagerHold();

    WindowManagerHold(const WindowManagerHold&) = delete;
    WindowManagerHold& operator=(const WindowManagerHold&) = delete;

    // Whether this hold holds the server (false outside X11 and for a hold inside another).
    bool Holds() const;

private:
    xcb_connection_t* m_connection = nullptr;
};

}  // namespace Util
}  // namespace Zelbor
