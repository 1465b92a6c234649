/*
 * Keeps one file list and position for the concrete watchers, which fill them directly as
 * protected members, while rescanning, handling saves and the delete rules stay abstract here.
 */
#pragma once

#include <TirvaneUI/Engine/Application/FileWatcher/IFileWatcher.h>
#include <TirvaneUI/TirvaneUIExport.h>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// The list, position and subscribers shared by the folder and list watchers.
class TIRVANEUI_EXPORT FileWatcherBase : public virtual IFileWatcher
{
public:
    void AddSubscriber(IFileWatcherCallback& subscriber) override;
    void DeleteSubscriber(IFileWatcherCallback& subscriber) override;
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    unsigned GetFilesCount() const override;
    // Returns a reference, so copy the path if it must outlive a change of the list.
    const std::string& GetNextFile() const override;
    const std::string& GetPreviousFile() const override;
    const std::vector<std::string>& GetAllFiles() const override;
    const std::string& GetFile(int index) const override;
    int GetCurrentIndex() const override;

protected:
    void NotifySubscribers(const std::function<void(IFileWatcherCallback&)>& call) const;

    std::vector<std::string> m_files;
    // Is 0 for an empty list too, so check the count before trusting it.
    int m_currentIndex = 0;

private:
    // The references do not notice a subscriber's destruction; an entry left behind would dangle.
    std::vector<std::reference_wrapper<IFileWatcherCallback>> m_subscribers;
};

}  // namespace Tirvane
}  // namespace Zelbor
