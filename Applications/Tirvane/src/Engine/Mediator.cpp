/*
 * Links the main window, the application frame and the source of pending files. Initialize hands
 * the window to the application and sends on a path that was waiting, through the openFile signal
 * registered as an OPEN_FILE emitter. After that, the event filter watches the window for show
 * events.
 */
#include <Tirvane/Engine/Mediator.h>

#include <Tirvane/Engine/IFileUser.h>
#include <Tirvane/UI/MainWindow.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <AppFrame/Application/Application.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <QCoreApplication>
#include <QEvent>

namespace Zelbor {
namespace Tirvane {

Mediator::Mediator(int /*argc*/, char** /*argv*/, QObject* parent) : QObject(parent)
{
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::OPEN_FILE, this,
                                            SIGNAL(openFile(const QString&)), false);
}

Mediator::~Mediator()
{
    Util::ObjectsConnector::unregisterEmitter(TirvaneInt::IObjectsConnectorID::OPEN_FILE, this,
                                              SIGNAL(openFile(const QString&)));
}

void Mediator::Initialize(MainWindow* mainWindow, IFileUser* fileUser)
{
    // Stored before the filter is installed, because eventFilter compares the watched object with
    // it.
    m_mainWindow = mainWindow;
    if (mainWindow) {
        mainWindow->installEventFilter(this);
        if (auto* application = qobject_cast<App::Application*>(QCoreApplication::instance()))
            application->SetMainWindow(mainWindow);
    }
    if (fileUser) {
        // Popping empties the store, so the path is emitted once; with OpenFileEventFilter it also
        // switches later files to direct emission.
        const QString path = fileUser->PopFile();
        if (!path.isEmpty())
            emit openFile(path);
    }
}

bool Mediator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainWindow && event->type() == QEvent::Show) {
        // The first show starts the application frame.
        if (auto* application = qobject_cast<App::Application*>(QCoreApplication::instance()))
            application->Start();
    }
    // The show event is not consumed, so the window still handles it.
    return QObject::eventFilter(watched, event);
}

}  // namespace Tirvane
}  // namespace Zelbor
