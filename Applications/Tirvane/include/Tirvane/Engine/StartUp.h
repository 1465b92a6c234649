#pragma once

#include <Tirvane/TirvaneExport.h>

#include <functional>
#include <memory>

namespace Zelbor {
namespace Tirvane {

class Application;
class MainWindow;
class Mediator;

// What the program's start builds: the application object, the mediator and the main window, and the
// check whether an installer forbids the start. The tool libraries the window will show may begin to
// load first, on a thread of their own (when given: the program's parts begin it).
struct TIRVANE_EXPORT StartUpParts
{
    std::function<bool()> installerRunning;
    std::function<void()> beginLoadingToolLibraries;
    std::function<std::unique_ptr<Application>(int& argc, char** argv)> createApplication;
    std::function<std::unique_ptr<Mediator>(int argc, char** argv)> createMediator;
    std::function<std::unique_ptr<MainWindow>()> createMainWindow;
};

// The program's own parts.
TIRVANE_EXPORT StartUpParts DefaultStartUpParts();

// The body of the program: builds the application object, the mediator and the main window in this
// order, shows the window, runs the event loop and deletes them in the reverse order. Returns 0 when an
// installer forbids the start, else the event loop's status; 1, after one error line, when an exception
// escapes.
TIRVANE_EXPORT int RunGlimmora(int& argc, char** argv, const StartUpParts& parts);

// Ends the process with the status once RunGlimmora has returned: by then the run has written all it
// must (preferences, the session, saved files), so the log is flushed and the process goes without
// tearing down the libraries' static objects one by one. For the program's own main only: tests and
// probes that run RunGlimmora again in the same process do not call it.
[[noreturn]] TIRVANE_EXPORT void EndGlimmoraProcess(int status);

}  // namespace Tirvane
}  // namespace Zelbor
