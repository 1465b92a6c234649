#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class IFileWatcher;

// The process-wide file watcher: empty until the film strip asks for one. Interface thread only.
TIRVANEUI_EXPORT std::shared_ptr<IFileWatcher>& ProcessFileWatcher();

// Empties the process-wide file watcher when destroyed, so that the watcher goes at a fixed point of the
// shut-down (or later, with the last film-strip object that still holds it). Holds nothing.
class TIRVANEUI_EXPORT FileWatcherDeleter
{
public:
    FileWatcherDeleter() = default;
    ~FileWatcherDeleter();
    FileWatcherDeleter(const FileWatcherDeleter&) = delete;
    FileWatcherDeleter& operator=(const FileWatcherDeleter&) = delete;
};

}  // namespace Tirvane
}  // namespace Zelbor
