/*
 * Keeps a list of file names received through the objects connector and tells subscribers about it
 * and about the open document's place in it. The two slots change m_files, set m_pendingList and
 * then call ProcessDirectoryChanged, which does the notifying. The full list goes out only when
 * the open document is found in it; after that, position changes alone are sent.
 */
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherList.h>

#include <TirvaneUI/Engine/Application/FileWatcher/IFileWatcherCallback.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace {

std::string ListEntry(const QString& path)
{
    return GetPlatformFileName(path.toUtf8().toStdString());
}

}  // namespace

FileWatcherList::FileWatcherList(QObject* parent) : QObject(parent)
{
    using Util::ObjectsConnector;
    ObjectsConnector::registerReceiver(IPC::IObjectsConnectorID::SEND_FILE_LIST, this,
                                       SLOT(OnFileListReceived(const QStringList&)));
    ObjectsConnector::registerReceiver(IPC::IObjectsConnectorID::SEND_FILE, this,
                                       SLOT(OnSendFile(const QString&, const QString&)));
    ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::OPEN_FILE, this,
                                      SIGNAL(openFile(const QString&)));
}

FileWatcherList::~FileWatcherList() = default;

void FileWatcherList::OnFileListReceived(const QStringList& files)
{
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(files.size()));
    for (const QString& file : files)
        list.push_back(ListEntry(file));
    // An identical list stops here, before m_pendingList is set, so subscribers are not made to
    // rebuild for nothing.
    if (list == m_files)
        return;
    m_files = std::move(list);
    m_pendingList = true;
    ProcessDirectoryChanged(false);
}

void FileWatcherList::OnSendFile(const QString& source, const QString& saved)
{
    const std::string sourceEntry = ListEntry(source);
    std::string savedEntry = ListEntry(saved);
    // A saved name that is already listed keeps its place, so saving twice adds no duplicate.
    if (std::find(m_files.begin(), m_files.end(), savedEntry) != m_files.end())
        return;
    // The saved file goes right after its source: with {a, b}, source a and saved c, the list
    // becomes {a, c, b}. An unknown source leaves the iterator at the end, and the name is
    // appended.
    auto at = std::find(m_files.begin(), m_files.end(), sourceEntry);
    if (at != m_files.end())
        ++at;
    m_files.insert(at, std::move(savedEntry));
    m_pendingList = true;
    ProcessDirectoryChanged(false);
}

void FileWatcherList::ProcessDirectoryChanged(bool)
{
    // Deleting is turned off before the early returns below, so this holds for an empty list or a
    // missing document too.
    NotifySubscribers([](IFileWatcherCallback& s) {
        s.SetDeleteEnabled(false);
        s.SetDeleteVisible(false);
    });
    if (m_files.empty())
        return;
    const bool navigation = m_files.size() >= 2;
    NotifySubscribers([navigation](IFileWatcherCallback& s) { s.SetNavigationEnabled(navigation); });

    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    const std::string current = ListEntry(document->GetOriginalFileName());
    const auto found = std::find(m_files.begin(), m_files.end(), current);
    if (found == m_files.end())
        return;
    const int index = static_cast<int>(found - m_files.begin());
    // The flag is cleared only once the document has been found. The returns above leave it set,
    // so a list that arrives before its document is still announced in full by a later call.
    if (m_pendingList) {
        m_pendingList = false;
        m_currentIndex = index;
        NotifySubscribers([&](IFileWatcherCallback& s) { s.NotifyFileListChanged(m_files, index); });
    } else if (index != m_currentIndex) {
        m_currentIndex = index;
        NotifySubscribers([&](IFileWatcherCallback& s) { s.NotifyFileIndexChanged(index); });
    }
}

bool FileWatcherList::OnFileSaved(const QString&)
{
    return true;
}

bool FileWatcherList::IsDeleteVisible(const QString&) const
{
    return false;
}

bool FileWatcherList::IsDeleteEnabled(const QString&) const
{
    return false;
}

}  // namespace Tirvane
}  // namespace Zelbor
