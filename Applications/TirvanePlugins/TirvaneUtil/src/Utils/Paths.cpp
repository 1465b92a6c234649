/*
 * Works out the folders the application uses and keeps the list of recent projects. The temporary
 * folder comes from the preferences, with the application's own folder as the default, and a
 * folder chosen instead gets a subfolder for the product. CheckTempDirPath measures the free space
 * there through a source that can be replaced. The preferences and the customization manager are
 * fetched from the application at each use, and the helpers throw if either is absent.
 */
#include <TirvaneUtil/Utils/Paths.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <Desktop/Files/Volumes.h>

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Application/ResourcesPath.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <ImageQt/Format/FormatHelperQt.h>

#include <QtBridge/Files/FileHelpers.h>

#include <FormatInfo/Settings/SettingsKeys.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>

#include <glog/logging.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <memory>
#include <mutex>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

// Free bytes that the working folder must exceed.
constexpr std::int64_t MINIMUM_FREE_SPACE = 1073741824;
constexpr int MAX_RECENT_PROJECTS = 5;
const QString PROJECTS_FOLDER = QStringLiteral("projects");

// Guards g_diskSpaceSource, which is set and read through the two functions below.
std::mutex g_diskSpaceMutex;
AvailableDiskSpaceSource g_diskSpaceSource;

App::ISettingsManager& MainSettings()
{
    const std::shared_ptr<App::ISettingsManager> settings = GetApplication().GetSettingsManager();
    if (!settings)
        BOOST_THROW_EXCEPTION(AddStack(Core::CoreException("The application has no preferences store")));
    // The local pointer is released on return, so the reference is valid only while the
    // application keeps the manager.
    return *settings;
}

std::shared_ptr<App::ICustomizationManager> Customization()
{
    std::shared_ptr<App::ICustomizationManager> customization = GetApplication().GetCustomizationManager();
    if (!customization)
        BOOST_THROW_EXCEPTION(AddStack(Core::CoreException("The application has no customization manager")));
    return customization;
}

std::string DefaultTempDir()
{
    return GetApplication().GetApplicationTemporaryFilesDir().toStdString();
}

std::string RecentProjectsKey()
{
    return RudidUtil::Settings::Name(DovizIded::Settings::RECENT_PROJECTS, DovizIded::Settings::FILES,
                                     std::string());
}

QString DefaultSaveFolder()
{
    return QDir::toNativeSeparators(GetStandardWritablePath(QStandardPaths::PicturesLocation) +
                                    QDir::separator() +
                                    QString::fromStdString(Customization()->GetApplicationBaseTitle()));
}

}  // namespace

// Gives folders one spelling, with native separators and a separator at the end, so that they can
// be compared as strings. An empty path becomes a lone separator.
QString AddLastSeparator(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    if (native.endsWith(QDir::separator()))
        return native;
    return QDir::toNativeSeparators(native + QDir::separator());
}

std::string GetTempDirPath(bool withProductFolder)
{
    const std::string defaultFolder = DefaultTempDir();
    std::string stored = MainSettings().GetString(RudidUtil::Settings::TEMP_DIR_PATH, defaultFolder);
    // An empty preference names no folder: it would put the working folder at the root.
    if (stored.empty())
        stored = defaultFolder;
    // The default folder is used as it is. If it is stored with another spelling, such as an extra
    // trailing separator, it passes this test, but AddTempDirPathProductIdSuffix recognizes it and
    // adds nothing.
    if (stored == defaultFolder || !withProductFolder)
        return stored;

    const QString working = AddTempDirPathProductIdSuffix(QString::fromStdString(stored));
    // Asking for the path also creates the folder, with any missing parents.
    QDir().mkpath(working);
    return working.toStdString();
}

// For organization Org, product P and major version 7, /data becomes /data/Org_P_7/. Pass the bare
// folder: a path that already has the suffix would get it a second time.
QString AddTempDirPathProductIdSuffix(const QString& folder)
{
    if (IsDefaultTempDirPath(folder.toStdString()))
        return folder;
    const std::shared_ptr<App::ICustomizationManager> customization = Customization();
    const std::string name = customization->GetOrganizationName() + "_" + customization->GetProductId() +
                             "_" + std::to_string(customization->GetProductVersion().Major());
    return QDir::toNativeSeparators(AddLastSeparator(folder) + QString::fromStdString(name) +
                                    QDir::separator());
}

bool IsDefaultTempDirPath(const std::string& folder)
{
    return AddLastSeparator(QString::fromStdString(folder)) ==
           AddLastSeparator(QString::fromStdString(DefaultTempDir()));
}

// Throws an error coded for a dialog unless more than the minimum is free: exactly 1073741824
// bytes still fails. GetTempDirPath(true) may create the product folder on the way.
void CheckTempDirPath()
{
    const std::int64_t available = GetAvailableDiskSpace(ioPath(GetTempDirPath(true)));
    if (available < MINIMUM_FREE_SPACE + 1) {
        DovizIded::DovizIdedException error;
        error << DovizIded::TagDovizIdedErrorCode(DovizIded::TempFolderErrorWithDialog);
        BOOST_THROW_EXCEPTION(AddStack(error));
    }
}

// An empty source brings back the measurement by Util.
void SetAvailableDiskSpaceSource(AvailableDiskSpaceSource source)
{
    std::lock_guard<std::mutex> lock(g_diskSpaceMutex);
    g_diskSpaceSource = std::move(source);
}

std::int64_t GetAvailableDiskSpace(const ioPath& folder)
{
    // The source is copied under the lock and called outside it, so a slow source blocks nobody
    // and one that calls SetAvailableDiskSpaceSource does not deadlock.
    AvailableDiskSpaceSource source;
    {
        std::lock_guard<std::mutex> lock(g_diskSpaceMutex);
        source = g_diskSpaceSource;
    }
    return source ? source(folder) : Util::GetAvailableDiskSpace(folder);
}

QString GetDefaultSaveFolder(const QString& filePath)
{
    ioPath path;
    path.innerFrom(filePath);
    // /a/b/photo.jpg gives /a/b, while a bare photo.jpg has no folder and gets the default one
    // under Pictures.
    if (path.has_parent_path())
        return QDir::toNativeSeparators(QFileInfo(filePath).absolutePath());
    return DefaultSaveFolder();
}

QString GetDefaultSaveProjectFolder()
{
    return QDir::toNativeSeparators(DefaultSaveFolder() + QDir::separator() + PROJECTS_FOLDER);
}

// Puts the project at the head of the stored list. Saving b when the list is a;b;c stores b;a;c,
// provided all three can be opened.
void AddSaveProjectFileName(const QString& projectPath)
{
    App::ISettingsManager& settings = MainSettings();
    const std::string key = RecentProjectsKey();
    // The new path goes first, so the duplicate check below keeps it and drops its older entry.
    const std::string joined = projectPath.toStdString() + ";" + settings.GetString(key, std::string());
    const QStringList entries = QString::fromUtf8(joined.c_str()).split(QLatin1Char(';'), Qt::SkipEmptyParts);

    QStringList projects;
    for (const QString& entry : entries) {
        if (projects.contains(entry))
            continue;
        // Entries that can no longer be opened leave the list for good, since the filtered list is
        // what gets stored.
        if (!RudidUtil::FormatHelperQt::CanOpenFile(entry, true))
            continue;
        projects.append(entry);
    }
    // Cut after the filtering, so dropped entries take none of the places; the oldest go first.
    while (projects.size() > MAX_RECENT_PROJECTS)
        projects.removeLast();
    settings.SetString(key, projects.join(QLatin1Char(';')).toStdString());
}

std::string GetPlatformFileName(const std::string& name)
{
    return name;
}

ioPath FromNative(const QString& path)
{
    ioPath result;
    result.innerFrom(QDir::fromNativeSeparators(path));
    return result;
}

ioPath FromNative(const ioPath& path)
{
    return FromNative(QString::fromStdString(path.utf8string()));
}

QString GetStandardWritablePath(QStandardPaths::StandardLocation location)
{
    QString path = QStandardPaths::writableLocation(location);
    // Falls back to the documents folder and then to home, so the result does not depend on the
    // platform having the asked location.
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty())
        path = QDir::homePath();
    const QFileInfo info(path);
    // A linked folder is replaced by its target.
    if (info.isSymLink())
        path = info.symLinkTarget();
    return QDir::toNativeSeparators(path);
}

ioPath GetBundleResourcePath(const QString& name)
{
    ioPath relative;
    relative.innerFrom(name);
    return App::GetPathToResources() / relative;
}

std::vector<ioPath> GetRemovable(const std::vector<ioPath>& paths)
{
    return Platforms::GetRemovableImpl(paths);
}

bool IsRemovable(const QString& path)
{
    // Asks about a list of one path: a result that is not empty means the path was picked out as
    // removable.
    return !GetRemovable({ioPath(path.toStdString())}).empty();
}

bool SetFileDateTimeCreate(const ioPath& path, const QDateTime& time)
{
    // Only the modification time decides the result. Failing to set the creation time is just
    // logged, as a file system may not support it.
    const bool modified = Platforms::SetFileModificationTime(path, time);
    if (!Platforms::SetFileCreationTime(path, time))
        VLOG(20) << "The creation date of " << path.utf8string() << " is kept by the file system";
    return modified;
}

}  // namespace Tirvane
}  // namespace Zelbor
