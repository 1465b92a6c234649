/*
 * Starts a second copy of the running program with the same arguments and then asks this one to
 * quit. The start goes through a replaceable launcher, guarded by a mutex, so that another
 * function can stand in for QProcess.
 */
#include <AppFrame/Application/RestartApplication.h>

#include <AppFrame/Application/Application.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPixmap>
#include <QProcess>

#include <mutex>
#include <utility>

namespace Zelbor {
namespace App {

namespace {

bool StartDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

std::mutex& LauncherMutex()
{
    static std::mutex mutex;
    return mutex;
}

ProcessLauncher& Launcher()
{
    static ProcessLauncher launcher = StartDetached;
    return launcher;
}

}  // namespace

ProcessLauncher SetProcessLauncher(ProcessLauncher launcher)
{
    std::lock_guard<std::mutex> lock(LauncherMutex());
    ProcessLauncher previous = std::move(Launcher());
    // An empty launcher restores the default, so the stored one is always callable.
    Launcher() = launcher ? std::move(launcher) : ProcessLauncher(StartDetached);
    return previous;
}

bool RestartApplication(Enums::WorkingMode mode, const QPixmap& /*icon*/, const QString& text)
{
    auto* application = QCoreApplication::instance();
    if (!application) {
        LOG(ERROR) << "There is no application to restart";
        return false;
    }
    const QString program = QCoreApplication::applicationFilePath();
    // The first argument is the program itself, which startDetached() receives separately.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    LOG(INFO) << "Restarting " << program.toStdString() << " (mode " << mode << "): " << text.toStdString();

    ProcessLauncher launcher;
    {
        // Only the copy is made under the lock. A launcher that calls SetProcessLauncher() would
        // otherwise deadlock, since std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(LauncherMutex());
        launcher = Launcher();
    }
    if (!launcher(program, arguments)) {
        LOG(ERROR) << "Cannot start " << program.toStdString();
        return false;
    }
    // Reached only after a successful start, so a failed restart leaves this process running. Both
    // branches quit through the event loop, after this function has returned.
    if (auto* frame = qobject_cast<Application*>(application))
        frame->TryToQuit();
    else
        QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
    return true;
}

}  // namespace App
}  // namespace Zelbor
