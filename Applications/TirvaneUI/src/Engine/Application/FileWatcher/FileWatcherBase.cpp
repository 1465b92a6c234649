/*
 * Keeps the subscribers and answers questions about a list of files and the current position in
 * it. A new subscriber or a new document triggers ProcessDirectoryChanged, and NotifySubscribers
 * passes a call on to those registered. Moving to the next or previous file wraps round at the
 * ends, and a lookup that finds nothing gives an empty path instead of failing.
 */
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherBase.h>

#include <TirvaneUI/Engine/Application/FileWatcher/IFileWatcherCallback.h>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace {

// The answer for a position outside the list: an empty path, which names no file.
const std::string& NoFile()
{
    // Static because callers receive a reference, which must stay valid after the return.
    static const std::string none;
    return none;
}

}  // namespace

void FileWatcherBase::AddSubscriber(IFileWatcherCallback& subscriber)
{
    // Holds a reference and not a copy, so the subscriber must call DeleteSubscriber before it is
    // destroyed. It is stored before the refresh, so it is already registered when that runs.
    // Adding it twice stores it twice.
    m_subscribers.emplace_back(subscriber);
    ProcessDirectoryChanged(false);
}

void FileWatcherBase::DeleteSubscriber(IFileWatcherCallback& subscriber)
{
    m_subscribers.erase(std::remove_if(m_subscribers.begin(), m_subscribers.end(),
                                       [&](const std::reference_wrapper<IFileWatcherCallback>& held) {
                                           // Compares addresses, so exactly this object is
                                           // removed, with each of its entries; one that was never
                                           // added changes nothing.
                                           return &held.get() == &subscriber;
                                       }),
                        m_subscribers.end());
}

void FileWatcherBase::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // The base takes the document first, so the refresh below runs with the new one set.
    IWorkspaceUser::SetWorkspaceController(controller);
    ProcessDirectoryChanged(false);
}

unsigned FileWatcherBase::GetFilesCount() const
{
    return static_cast<unsigned>(m_files.size());
}

const std::string& FileWatcherBase::GetNextFile() const
{
    const int count = static_cast<int>(m_files.size());
    // The empty list is caught first, since a remainder by zero is undefined. With 3 files and
    // index 2, (2 + 1) % 3 gives 0, the first file.
    return count == 0 ? NoFile() : GetFile((m_currentIndex + 1) % count);
}

const std::string& FileWatcherBase::GetPreviousFile() const
{
    const int count = static_cast<int>(m_files.size());
    // Adding count keeps the sum from going negative at the first file: with 3 files and index 0,
    // (3 + 0 - 1) % 3 gives 2, the last one.
    return count == 0 ? NoFile() : GetFile((count + m_currentIndex - 1) % count);
}

const std::vector<std::string>& FileWatcherBase::GetAllFiles() const
{
    return m_files;
}

const std::string& FileWatcherBase::GetFile(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_files.size())
        return NoFile();
    // The reference points into the list, so a caller that needs the path after the list changes
    // must copy it.
    return m_files[static_cast<std::size_t>(index)];
}

int FileWatcherBase::GetCurrentIndex() const
{
    return m_currentIndex;
}

void FileWatcherBase::NotifySubscribers(const std::function<void(IFileWatcherCallback&)>& call) const
{
    // A copy, so that a subscriber leaving during the call does not disturb the walk.
    const auto subscribers = m_subscribers;
    // The copy still holds a subscriber that leaves during the walk, so its object must live until
    // the walk ends.
    for (const auto& subscriber : subscribers)
        call(subscriber.get());
}

}  // namespace Tirvane
}  // namespace Zelbor
