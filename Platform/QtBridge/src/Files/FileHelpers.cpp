/*
 * Answers questions about paths on disk (free space, whether a folder can be used), removes files
 * and shows files in the desktop's file manager. Showing goes through a separately loaded module:
 * both ExploreFile() forms turn their paths into encoded file URLs and pass them to
 * AskFileManager(). If the module is missing or reports that it could not ask, the containing
 * folder is opened with the desktop's default handler. The caller's failure callback runs when
 * that fails as well.
 */
#include <QtBridge/Files/FileHelpers.h>

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <glog/logging.h>

namespace Zelbor {
namespace Util {
namespace {

// The module that speaks to the file manager over the session bus (libQtBridgeFileManager in the library
// folder), opened the first time a file is shown.
const char* const FILE_MANAGER_MODULE = "QtBridgeFileManager";

// Resolves a relative path against the current directory and folds "." and ".." as text; the path
// need not exist and symbolic links are not followed.
QString AbsolutePath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Fully encoded, so a space becomes %20 and the text can be handed on as a valid URL.
QString FileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("FileHelpers", text);
}

// Whether a file can be made in the folder, found by making (and dropping) one.
bool CanWriteInto(const QString& folder)
{
    // The X's are replaced by a unique ending, so existing files are not touched, and the
    // destructor deletes the probe. Trying it out also covers read-only mounts and access lists,
    // which permission bits do not show.
    QTemporaryFile probe(folder + QStringLiteral("/.write-probe-XXXXXX"));
    return probe.open();
}

// Opens the folder with the desktop's handler when the file manager did not answer; false when no
// handler could be started.
bool OpenFolder(const QString& folder)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return true;
    LOG(WARNING) << "Cannot open the folder '" << folder.toStdString() << "'";
    return false;
}

using OpenFolderFallback = std::function<void(const QString&)>;
using AskFileManagerEntry = bool(const QString*, const QStringList*, const QString*,
                                 const OpenFolderFallback*);

// May return null, and that answer is kept as well. Initialisation of a local static is
// thread-safe, so simultaneous first calls still load the module once.
AskFileManagerEntry* FindFileManagerEntry()
{
    // Opened once; a module that does not open is not tried again.
    static AskFileManagerEntry* const entry = [] {
        auto* found = Core::PluginLoader::Instance().Load<AskFileManagerEntry>(
            FILE_MANAGER_MODULE, "AskFileManager", Core::GetLibraryPath(Core::SysPathLibraries));
        if (!found)
            LOG(WARNING) << "The file manager module (" << FILE_MANAGER_MODULE << ") cannot be loaded";
        return found;
    }();
    return entry;
}

void AskFileManager(const QString& method, const QStringList& urls, const QString& fallbackFolder,
                    const ExploreFailed& failed)
{
    // Copies the callback, so copies of this function object stay usable after the call has
    // returned; the callback itself may be empty.
    const OpenFolderFallback fallback = [failed](const QString& folder) {
        if (!OpenFolder(folder) && failed)
            failed(folder);
    };
    AskFileManagerEntry* ask = FindFileManagerEntry();
    if (!ask) {
        fallback(fallbackFolder);
        return;
    }
    // The four pointers refer to objects of this call and its caller. Whatever is needed after the
    // entry returns has to be copied by it, the fallback included.
    if (!ask(&method, &urls, &fallbackFolder, &fallback)) {
        VLOG(30) << "No session bus; opening the folder instead";
        fallback(fallbackFolder);
    }
}

}  // namespace

// Returns the bytes available to the current user, which can be less than all free bytes, or -1
// when the path is empty, does not exist or its volume is not ready.
std::int64_t GetAvailableDiskSpace(const ioPath& path)
{
    const QString text = path.innerTo<QString>();
    if (text.isEmpty() || !QFileInfo::exists(text))
        return -1;
    const QStorageInfo storage(text);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}

// Checks from the cheapest test to the one that touches the disk, and stops at the first reason
// found. The folder need not exist: for /data/new/sub with only /data present, the write test is
// made in /data. On success *error is set to an empty string, so an old message does not linger.
bool IsThisPathValid(const QString& folder, QString* error)
{
    QString reason;
    if (folder.trimmed().isEmpty()) {
        reason = Tr("Please choose a folder.");
    } else if (folder.contains(QChar(0))) {
        // A zero character would end the path early in the system calls.
        reason = Tr("The folder name contains characters that are not allowed.");
    } else if (QDir::isRelativePath(folder)) {
        reason = Tr("Please give the full path of the folder.");
    } else {
        // The folder itself, or the nearest folder above it that exists.
        const QString target = QDir::cleanPath(folder);
        QString existing = target;
        while (!QFileInfo::exists(existing) && !QDir(existing).isRoot())
            existing = QFileInfo(existing).absolutePath();
        // Remembers whether the walk upwards moved, which decides between the two permission
        // messages.
        const bool isTarget = existing == target;
        const QFileInfo info(existing);
        // Also catches a file in the middle of the path, since the walk stops at the first name
        // that exists.
        if (!info.isDir()) {
            reason = Tr("There is a file with this name in place of a folder.");
        } else if (!CanWriteInto(existing)) {
            reason = isTarget ? Tr("You do not have permission to save files to this folder.")
                              : Tr("The folder cannot be created here: permission denied.");
        }
    }
    if (error)
        *error = reason;
    return reason.isEmpty();
}

// Returns true only if something was removed. A path that does not exist gives false without a log
// entry, while a folder or a failed removal is logged.
bool RemoveFile(const ioPath& path)
{
    const QString text = path.innerTo<QString>();
    const QFileInfo info(text);
    // exists() follows links, so a link whose target is gone would look absent without the second
    // test.
    if (!info.exists() && !info.isSymLink())
        return false;
    // A link to a folder passes this check, and remove() then deletes the link and leaves the
    // folder alone.
    if (info.isDir() && !info.isSymLink()) {
        LOG(WARNING) << "Not removing '" << path.utf8string() << "': it is a folder";
        return false;
    }
    QFile file(text);
    if (!file.remove()) {
        LOG(WARNING) << "Cannot remove '" << path.utf8string() << "': " << file.errorString().toStdString();
        return false;
    }
    return true;
}

QStringList FileManagerItemUrls(const ioPath& folder, const std::vector<ioPath>& items)
{
    const QString base = folder.innerTo<QString>();
    QStringList urls;
    for (const ioPath& item : items) {
        const QString text = item.innerTo<QString>();
        if (text.isEmpty())
            continue;
        // Relative items are taken from the given folder, not from the current directory: "a.txt"
        // with folder /data becomes /data/a.txt.
        const QString path = QDir::isAbsolutePath(text) ? text : QDir(base).filePath(text);
        urls << FileUrl(AbsolutePath(path));
    }
    return urls;
}

void ExploreFile(const ioPath& path, ExploreFailed failed)
{
    // Made absolute first, because the fallback folder is derived from the same text.
    const QString text = AbsolutePath(path.innerTo<QString>());
    AskFileManager(QStringLiteral("ShowItems"), {FileUrl(text)}, QFileInfo(text).absolutePath(), failed);
}

void ExploreFile(const ioPath& folder, const std::vector<ioPath>& items, ExploreFailed failed)
{
    const QString folderText = AbsolutePath(folder.innerTo<QString>());
    const QStringList urls = FileManagerItemUrls(folder, items);
    // Without any usable item the folder itself is shown; empty item paths were already dropped
    // from the list.
    if (urls.isEmpty())
        AskFileManager(QStringLiteral("ShowFolders"), {FileUrl(folderText)}, folderText, failed);
    else
        AskFileManager(QStringLiteral("ShowItems"), urls, folderText, failed);
}

}  // namespace Util
}  // namespace Zelbor
