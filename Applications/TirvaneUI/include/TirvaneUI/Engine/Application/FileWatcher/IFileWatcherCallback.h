#pragma once

#include <string>
#include <vector>

class QObject;

namespace Zelbor {
namespace Tirvane {

// What a file watcher tells its subscribers, synchronously and in subscription order.
class IFileWatcherCallback
{
public:
    virtual ~IFileWatcherCallback() = default;

    // The folder watcher watches through a new QFileSystemWatcher: connect to its directoryChanged signal
    // and run a forced ProcessDirectoryChanged from there.
    virtual void SubscribeToDirectoryChanged(QObject* watcher) = 0;
    // Whether previous and next make sense.
    virtual void SetNavigationEnabled(bool enabled) = 0;
    // Whether the open file may be deleted.
    virtual void SetDeleteEnabled(bool enabled) = 0;
    // Whether a delete control is shown at all.
    virtual void SetDeleteVisible(bool visible) = 0;
    // A new list, with the position of the open document.
    virtual void NotifyFileListChanged(const std::vector<std::string>& files, int index) = 0;
    // The same list, with a new position of the open document.
    virtual void NotifyFileIndexChanged(int index) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
