// The desktop's file manager asked over the session bus, in a module of its own: the bridge opens it the
// first time a file is to be shown, so that the bus libraries are not loaded before.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

#include <glog/logging.h>

#include <functional>

namespace {

const char* const FILE_MANAGER_SERVICE = "org.freedesktop.FileManager1";
const char* const FILE_MANAGER_PATH = "/org/freedesktop/FileManager1";
const char* const FILE_MANAGER_INTERFACE = "org.freedesktop.FileManager1";

}  // namespace

// Asks the file manager to run the method (ShowItems, ShowFolders) on the file URLs. False when there is
// no session bus; when the call fails later, a copy of openFolder is called with fallbackFolder from the
// event loop.
extern "C" __attribute__((visibility("default"))) bool AskFileManager(
    const QString* method, const QStringList* urls, const QString* fallbackFolder,
    const std::function<void(const QString&)>* fallback)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(FILE_MANAGER_SERVICE), QLatin1String(FILE_MANAGER_PATH),
                                       QLatin1String(FILE_MANAGER_INTERFACE), *method);
    call << *urls << QString();  // no start-up notification id
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    const QString folder = *fallbackFolder;
    const std::function<void(const QString&)> openFolder = *fallback;
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, [folder, openFolder](QDBusPendingCallWatcher* done) {
            if (done->isError()) {
                LOG(WARNING) << "File manager not available (" << done->error().message().toStdString()
                             << "); opening the folder instead";
                openFolder(folder);
            }
            done->deleteLater();
        });
    return true;
}
