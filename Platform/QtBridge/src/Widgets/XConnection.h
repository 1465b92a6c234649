#pragma once

struct xcb_connection_t;

namespace Zelbor {
namespace Util {

// The application's connection to the X server; null outside X11 (the offscreen platform of the tests,
// Wayland, another system) and before the application is made.
xcb_connection_t* XConnection();

}  // namespace Util
}  // namespace Zelbor
