/*
 * Hands out the process's file watcher, creating it on the first request and choosing its kind by
 * whether the companion is connected.
 */
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherFactory.h>

#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherDeleter.h>
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherList.h>
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherPath.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {
namespace {

// The companion photo organiser's identifier on the companion link.
constexpr int COMPANION_ORGANISER = 1;

}  // namespace

FileWatcherFactory::FileWatcherFactory(QObject* parent) : QObject(parent)
{
    // SIGNAL turns the signature into text, so the compiler won't notice if it stops matching the
    // declared signal.
    Util::ObjectsConnector::registerEmitter(IPC::IObjectsConnectorID::CHECK_CONNECTION, this,
                                            SIGNAL(checkIPCConnection(int, bool&)));
}

FileWatcherFactory::~FileWatcherFactory() = default;

std::shared_ptr<IFileWatcher> FileWatcherFactory::CreateFileWatcher()
{
    // A reference to the shared slot, so the assignments below store the watcher for later calls.
    std::shared_ptr<IFileWatcher>& watcher = ProcessFileWatcher();
    // The first choice stays: a later change of the connection doesn't swap the watcher while the
    // slot is filled.
    if (watcher)
        return watcher;
    // Stays false when nobody answers the signal, which selects FileWatcherPath.
    bool connected = false;
    // The answer comes back through the reference, so a receiver must run before emit returns.
    emit checkIPCConnection(COMPANION_ORGANISER, connected);
    if (connected)
        watcher = std::make_shared<FileWatcherList>();
    else
        watcher = std::make_shared<FileWatcherPath>();
    return watcher;
}

}  // namespace Tirvane
}  // namespace Zelbor
