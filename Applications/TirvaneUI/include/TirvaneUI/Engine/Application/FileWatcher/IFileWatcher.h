#pragma once

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QString>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class IFileWatcherCallback;

// The film strip's source of the files around the open document. One watcher serves the process (see
// FileWatcherDeleter); the open document reaches it as it reaches any document user. Interface thread only.
class IFileWatcher : public virtual IWorkspaceUser
{
public:
    ~IFileWatcher() override = default;

    // Appends the subscriber (not owned) and tells every subscriber the current flags at once.
    virtual void AddSubscriber(IFileWatcherCallback& subscriber) = 0;
    // Removes every entry of the subscriber; call it before the subscriber goes.
    virtual void DeleteSubscriber(IFileWatcherCallback& subscriber) = 0;
    // Checks the files again; force makes the folder watcher list its folder even when unchanged.
    virtual void ProcessDirectoryChanged(bool force) = 0;
    // A file was saved; true when the watcher rescanned because of it.
    virtual bool OnFileSaved(const QString& path) = 0;

    virtual unsigned GetFilesCount() const = 0;
    // The file after / before the open one, wrapping around; an empty path for an empty list.
    virtual const std::string& GetNextFile() const = 0;
    virtual const std::string& GetPreviousFile() const = 0;
    virtual const std::vector<std::string>& GetAllFiles() const = 0;
    // The file at the index; an empty path outside the list.
    virtual const std::string& GetFile(int index) const = 0;
    virtual int GetCurrentIndex() const = 0;
    virtual bool IsDeleteVisible(const QString& path) const = 0;
    virtual bool IsDeleteEnabled(const QString& path) const = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
