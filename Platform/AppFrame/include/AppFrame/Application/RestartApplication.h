#pragma once

#include <AppFrame/AppFrameExport.h>
#include <AppFrame/Application/WorkingMode.h>

#include <QString>
#include <QStringList>

#include <functional>

class QPixmap;

namespace Zelbor {
namespace App {

// Starts a program with an argument vector, detached; true when it started. Never through a shell.
using ProcessLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;

// Restarts the application: starts the running executable again, detached and with the arguments the
// application was given (those Qt took for itself excepted), then asks the running application to
// quit. The icon and the text describe the reason; the text is logged. Nothing quits when the new
// process does not start. Returns whether it started.
APPFRAME_EXPORT bool RestartApplication(Enums::WorkingMode mode, const QPixmap& icon, const QString& text);

// Replaces the launcher RestartApplication uses (QProcess::startDetached by default) and returns the
// previous one; an empty launcher restores the default.
APPFRAME_EXPORT ProcessLauncher SetProcessLauncher(ProcessLauncher launcher);

}  // namespace App
}  // namespace Zelbor
