#pragma once

class QMainWindow;

namespace Zelbor {
namespace Tirvane {

// The main window of the running application frame; null without one.
QMainWindow* ApplicationMainWindow();
// Whether that main window is shown full screen.
bool ApplicationMainWindowIsFullScreen();

}  // namespace Tirvane
}  // namespace Zelbor
