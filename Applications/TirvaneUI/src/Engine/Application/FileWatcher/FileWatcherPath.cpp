/*
 * Lists the files beside the open document, sorted by IndexType, and keeps subscribers informed as
 * the folder changes. ProcessDirectoryChanged does the main work: it finds the shown file,
 * replaces the folder watcher when the folder differs, rescans when needed and then sends either
 * the new list or just a new index. ScanFolder builds its paths from m_folder, so that field has
 * to be set before a scan. OnFileSaved goes through the same path when the shown file may have
 * changed.
 */
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherPath.h>

#include <TirvaneUI/Engine/Application/FileWatcher/IFileWatcherCallback.h>
#include <TirvaneUI/Engine/Application/FileWatcher/IndexType.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <BaseRuntime/Path/ioPath.h>
#include <FormatInfo/Format/FormatHelper.h>
#include <ImageQt/Format/FormatHelperQt.h>

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QRegularExpression>

#include <glog/logging.h>

#include <algorithm>
#include <map>

namespace Zelbor {
namespace Tirvane {
namespace {

std::string NativeUtf8(const QString& path)
{
    return QDir::toNativeSeparators(path).toUtf8().toStdString();
}

// A bare name such as "photo.png" has no parent path. ScanFolder then reads no folder, and
// ProcessDirectoryChanged treats the document as having none.
bool HasParentPath(const QString& name)
{
    return ioPath(name.toUtf8().toStdString()).has_parent_path();
}

}  // namespace

FileWatcherPath::FileWatcherPath() = default;

FileWatcherPath::~FileWatcherPath() = default;

// The entries come from the folder of name, but full paths are joined to m_folder, so both must
// mean the same folder. Files that cannot be listed yet are handed back through unreadable, which
// is emptied first.
std::vector<std::string> FileWatcherPath::ScanFolder(const QString& name, QStringList& unreadable) const
{
    unreadable.clear();
    VLOG(30) << "Reading files started";
    QStringList names;
    if (HasParentPath(name))
        names = QFileInfo(name).absoluteDir().entryList(
            QDir::Files | QDir::Readable | QDir::Hidden | QDir::System, QDir::Name);
    VLOG(30) << "Reading files done. Total files found: " << names.size();

    VLOG(30) << "Sorting and filtering files started";
    std::map<IndexType, std::string> sorted;
    for (const QString& entry : names) {
        const QString full = m_folder + QDir::separator() + entry;
        if (!RudidUtil::FormatHelperQt::CanOpenFile(full, true)) {
            // A file that fails the check with true but passes it with false is put aside for
            // WatchUntilReadable; one that fails both is dropped.
            if (RudidUtil::FormatHelperQt::CanOpenFile(full, false))
                unreadable << full;
            continue;
        }
        const std::string path = NativeUtf8(full);
        const std::string extension = ioPath(path).extension().utf8string();
        if (RudidUtil::FormatHelper::GetFormatDescriptionForExtension(extension, true).first ==
            RudidUtil::FormatHelper::FORMAT_PROJECT)
            continue;
        // A name without a dot gets no key and is left out of the list.
        std::optional<IndexType> key = IndexType::FromName(entry);
        if (!key)
            continue;
        // The map does the sorting. Keys end with a case-sensitive comparison of the whole name,
        // so two different names do not displace each other.
        sorted.emplace(std::move(*key), path);
    }
    std::vector<std::string> files;
    files.reserve(sorted.size());
    for (auto& entry : sorted)
        files.push_back(std::move(entry.second));
    VLOG(30) << "Sorting and filtering files done. Total files: " << files.size();
    return files;
}

void FileWatcherPath::ProcessDirectoryChanged(bool force)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document) {
        // Forgetting the folder makes the next document that has one count as a folder change,
        // which creates a new watcher and scans again. The list itself is kept.
        if (force)
            m_folder.clear();
        return;
    }

    const QString name = ShownFile(*document);
    QString folder;
    if (HasParentPath(name)) {
        static const QRegularExpression trailingSeparator("[/\\\\]$");
        // A name relative to the working folder (a command-line argument) lists full paths all the same.
        folder = QFileInfo(name).absolutePath().remove(trailingSeparator);
    }

    bool scan = force;
    if (folder != m_folder) {
        m_folder = folder;
        VLOG(30) << "Creating file watcher started for " << m_folder.toStdString();
        // A document without a folder (the tour's photo, a new picture) has nothing to watch.
        std::unique_ptr<QFileSystemWatcher> watcher =
            m_folder.isEmpty() ? nullptr : std::make_unique<QFileSystemWatcher>(QStringList{m_folder});
        // The old watcher is destroyed before subscribers are given the new one. They receive a
        // plain pointer, null when there is no folder, while m_watcher keeps the ownership.
        std::swap(m_watcher, watcher);
        watcher.reset();
        QObject* const current = m_watcher.get();
        NotifySubscribers([current](IFileWatcherCallback& s) { s.SubscribeToDirectoryChanged(current); });
        VLOG(30) << "Creating file watcher done";
        scan = true;
    }

    const QString current = QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
    // The exact path first: names differing only in case are all listed.
    const auto findCurrent = [this, &current] {
        for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive})
            for (std::size_t i = 0; i < m_files.size(); ++i)
                if (QString::fromStdString(m_files[i]).compare(current, sensitivity) == 0)
                    return static_cast<int>(i);
        return -1;
    };
    // The folder's change signal comes when a file is created, not when it has been written: a scan
    // that ran in between left the file out, and the open document proves it complete now.
    if (!scan && !folder.isEmpty() && findCurrent() < 0 &&
        RudidUtil::FormatHelperQt::CanOpenFile(name, true)) {
        VLOG(30) << "The open file is not listed yet; reading the folder again";
        scan = true;
    }

    bool changed = false;
    if (scan) {
        QStringList unreadable;
        std::vector<std::string> files = ScanFolder(name, unreadable);
        // This has to follow the replacement of the watcher above, or the unreadable files would
        // be added to the one about to be destroyed.
        WatchUntilReadable(unreadable);
        if (files == m_files) {
            VLOG(30) << "No changes found";
        } else {
            m_files = std::move(files);
            changed = true;
        }
    }

    // A document that is not in the list is reported at index 0, so the index alone does not prove
    // that the file there is the shown one. OnFileSaved compares the paths for that reason.
    const int index = std::max(findCurrent(), 0);

    // A single listed file still allows navigation when it is not the shown file, as there is then
    // somewhere to go.
    const bool navigation =
        m_files.size() >= 2 ||
        (m_files.size() == 1 &&
         QString::fromStdString(m_files.front()).compare(current, Qt::CaseInsensitive) != 0);
    const bool deleteEnabled = QFileInfo(name).isWritable();
    NotifySubscribers([&](IFileWatcherCallback& s) {
        s.SetNavigationEnabled(navigation);
        s.SetDeleteEnabled(deleteEnabled);
    });

    // The list notification already carries the index, so the index is sent by itself only when
    // the list stayed the same.
    if (changed) {
        m_currentIndex = index;
        NotifySubscribers([&](IFileWatcherCallback& s) { s.NotifyFileListChanged(m_files, index); });
    } else if (index != m_currentIndex) {
        m_currentIndex = index;
        NotifySubscribers([&](IFileWatcherCallback& s) { s.NotifyFileIndexChanged(index); });
    }
}

// Makes the set of watched files equal to the given one. With {a, b} watched and {b, c} given, a
// is removed and c is added. The folder is not touched, because files() does not include
// directories.
void FileWatcherPath::WatchUntilReadable(const QStringList& files)
{
    if (!m_watcher)
        return;
    QStringList gone;
    for (const QString& watched : m_watcher->files())
        if (!files.contains(watched))
            gone << watched;
    // Qt prints a warning when it is given an empty list, hence the checks here and below.
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    QStringList added;
    const QStringList watched = m_watcher->files();
    for (const QString& file : files)
        if (!watched.contains(file))
            added << file;
    if (!added.isEmpty()) {
        VLOG(30) << "Watching " << added.size() << " files until they can be read";
        m_watcher->addPaths(added);
    }
}

bool FileWatcherPath::OnFileSaved(const QString&)
{
    // Without a folder, the saved file may have just given the document one, so a scan is forced.
    if (m_folder.isEmpty()) {
        ProcessDirectoryChanged(true);
        return true;
    }
    // Saved under another name, the document stands for the file just written: in the watched folder it
    // may not be listed yet, in another one the strip moves there. A save over the shown file changes
    // nothing the folder's own signal does not tell.
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return false;
    const QString shown = QDir::toNativeSeparators(QFileInfo(ShownFile(*document)).absoluteFilePath());
    // The range is checked before the element is read, as the list may be empty or no index set
    // yet. Both paths are absolute with native separators, otherwise equal files could compare as
    // different.
    const bool current =
        m_currentIndex >= 0 && static_cast<std::size_t>(m_currentIndex) < m_files.size() &&
        QString::fromStdString(m_files[m_currentIndex]).compare(shown, Qt::CaseInsensitive) == 0;
    if (!current)
        ProcessDirectoryChanged(false);
    return false;
}

// The saved name is preferred only if it differs from the original, exists as a file, can be
// opened and is not a project. In the other cases the original name stands, so a document saved as
// a project keeps its place among the pictures.
QString FileWatcherPath::ShownFile(const IWorkspaceController& document)
{
    const QString saved = document.GetFileName();
    if (!saved.isEmpty() && saved != document.GetOriginalFileName() && QFileInfo(saved).isFile() &&
        RudidUtil::FormatHelperQt::CanOpenFile(saved, true)) {
        const std::string extension = ioPath(saved.toUtf8().toStdString()).extension().utf8string();
        if (RudidUtil::FormatHelper::GetFormatDescriptionForExtension(extension, true).first !=
            RudidUtil::FormatHelper::FORMAT_PROJECT)
            return saved;
    }
    return document.GetOriginalFileName();
}

bool FileWatcherPath::IsDeleteVisible(const QString&) const
{
    return true;
}

bool FileWatcherPath::IsDeleteEnabled(const QString& path) const
{
    return QFileInfo(path).isWritable();
}

}  // namespace Tirvane
}  // namespace Zelbor
