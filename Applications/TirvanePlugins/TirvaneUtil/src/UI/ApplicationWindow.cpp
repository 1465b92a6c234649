/*
 * Finds the main window through the running application object and reports whether it is full
 * screen.
 */
#include "UI/ApplicationWindow.h"

#include <AppFrame/Application/Application.h>

#include <QCoreApplication>
#include <QMainWindow>

namespace Zelbor {
namespace Tirvane {

QMainWindow* ApplicationMainWindow()
{
    // The cast gives null both before an application exists and for one of another class.
    const auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    return application ? application->GetMainWindow() : nullptr;
}

bool ApplicationMainWindowIsFullScreen()
{
    const QMainWindow* window = ApplicationMainWindow();
    return window && window->isFullScreen();
}

}  // namespace Tirvane
}  // namespace Zelbor
