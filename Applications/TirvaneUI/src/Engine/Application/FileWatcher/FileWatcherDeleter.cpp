/*
 * Holds the one file watcher of the process and drops that hold when a FileWatcherDeleter is
 * destroyed.
 */
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherDeleter.h>

#include <TirvaneUI/Engine/Application/FileWatcher/IFileWatcher.h>

namespace Zelbor {
namespace Tirvane {

std::shared_ptr<IFileWatcher>& ProcessFileWatcher()
{
    // Returned by reference so that the factory can fill it.
    static std::shared_ptr<IFileWatcher> watcher;
    return watcher;
}

FileWatcherDeleter::~FileWatcherDeleter()
{
    // The watcher itself lives on while another shared_ptr holds it.
    ProcessFileWatcher().reset();
}

}  // namespace Tirvane
}  // namespace Zelbor
