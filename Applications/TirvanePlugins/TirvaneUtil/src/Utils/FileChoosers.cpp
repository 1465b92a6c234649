/*
 * Lets the user pick image files or folders and remembers, per settings key, the folder to open
 * next time. The choosers take their start folder from GetRecentDirectory, show the dialog, and
 * store the new place through SaveDirPath unless the user cancelled. Picked folders are expanded
 * into the image files below them by ChooseFilesFromDirectory. An empty result means a cancelled
 * dialog or nothing that can be opened.
 */
#include <TirvaneUtil/Utils/FileChoosers.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/ArrowCursor.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <EditCore/Settings/SettingsKeys.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <ImageQt/Format/FormatHelperQt.h>

#include <QtBridge/Dialogs/StandardDialogs.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>

#include <memory>

namespace Zelbor {
namespace Tirvane {

namespace {

const char* const QT_UTILS_CONTEXT = "Zelbor::Tirvane::QtUtils";

std::string RecentKey(const std::string& key)
{
    return RudidUtil::Settings::Name(key, DovizIded::Settings::PATH, std::string());
}

QString PicturesFolder()
{
    return GetStandardWritablePath(QStandardPaths::PicturesLocation);
}

QString OrganizationName()
{
    const auto customization = GetApplication().GetCustomizationManager();
    return customization ? QString::fromStdString(customization->GetOrganizationName()) : QString();
}

bool IsStoreEdition()
{
    const auto customization = GetApplication().GetCustomizationManager();
    return customization && customization->GetStoreType() == App::ICustomizationManager::STORE_TYPE_APP_STORE;
}

// The raw pointer keeps nothing alive and may be null; the callers check it and use it at once.
App::ISettingsManager* FileChooserSettings()
{
    return GetApplication().GetSettingsManager().get();
}

}  // namespace

// The path ends in a slash, as in "Pictures/Organization Application/". It is returned even when
// the folder could not be made, so a caller that writes there must still handle failure.
QString DefaultPicturesDirectory()
{
    const QString folder =
        QDir::fromNativeSeparators(PicturesFolder() + QDir::separator() + OrganizationName() +
                                   QLatin1Char(' ') + GetApplication().ApplicationName() + QDir::separator());
    if (!QDir().mkpath(folder))
        LOG(WARNING) << "Unable to create default pictures directory.";
    return folder;
}

// The store edition ignores the key and always starts in its own folder under Pictures, made on
// demand. Otherwise the stored folder is used, with Pictures as the fallback.
QString GetRecentDirectory(const std::string& key)
{
    if (IsStoreEdition()) {
        const QString folder = PicturesFolder() + QDir::separator() + GetApplication().ApplicationName() +
                               QLatin1Char(' ') + OrganizationName();
        if (!QDir().mkpath(folder))
            LOG(WARNING) << "Unable to create a directory for images.";
        return folder;
    }
    const QString pictures = PicturesFolder();
    const App::ISettingsManager* settings = FileChooserSettings();
    if (!settings)
        return pictures;
    return QString::fromStdString(settings->GetString(RecentKey(key), pictures.toStdString()));
}

// Without a settings manager the folder is silently not remembered. In the store edition a saved
// value is not read back by GetRecentDirectory.
void SaveDirPath(const QString& folder, const std::string& key)
{
    if (App::ISettingsManager* settings = FileChooserSettings())
        settings->SetString(RecentKey(key), folder.toStdString());
}

QString ChooseFileFromFilesystem(QPointer<QWidget> parent, const QString& folder, bool includeProject)
{
    const ArrowCursor cursor;
    return Gui::StandardDialogs::getOpenFileName(
        parent.data(), QCoreApplication::translate(QT_UTILS_CONTEXT, "Open File"), folder,
        RudidUtil::FormatHelperQt::GetExtFilterForOpenImagesDialog(includeProject), nullptr,
        QFileDialog::HideNameFilterDetails);
}

// Remembers the folder that holds the picked file; a cancelled dialog leaves the earlier one in
// place.
QString ChooseFileFromFilesystem(QPointer<QWidget> parent, const std::string& key, bool includeProject)
{
    const QString path = ChooseFileFromFilesystem(parent, GetRecentDirectory(key), includeProject);
    if (!path.isEmpty())
        SaveDirPath(QFileInfo(path).absolutePath(), key);
    return path;
}

// Accepts files and folders in one selection. Files keep the order of the selection, and a
// folder's images stand where the folder stood.
QStringList ChooseFilesFromFilesystem(QPointer<QWidget> parent, const std::string& key, bool includeProject)
{
    QStringList chosen;
    {
        // The block ends the cursor object together with the dialog, before any folder is walked,
        // which can take long.
        const ArrowCursor cursor;
        chosen = Gui::StandardDialogs::getOpen(
            parent.data(), QCoreApplication::translate(QT_UTILS_CONTEXT, "Open Files"),
            GetRecentDirectory(key),
            RudidUtil::FormatHelperQt::GetExtFilterForOpenImagesDialog(includeProject), nullptr,
            Gui::StandardDialogs::OpenAll);
    }
    if (chosen.isEmpty())
        return QStringList();
    // Only the first entry counts, and its parent is stored: picking the folder "/p/trip"
    // remembers "/p".
    SaveDirPath(QFileInfo(chosen.first()).absolutePath(), key);

    QStringList files;
    for (const QString& entry : chosen) {
        if (QFileInfo(entry).isDir())
            files += ChooseFilesFromDirectory(entry);
        else if (RudidUtil::FormatHelperQt::CanOpenFile(entry, true))
            files.append(entry);
    }
    return files;
}

QStringList ChooseFilesFromDirectoryFromFilesystem(QPointer<QWidget> parent, const std::string& key)
{
    QString folder;
    {
        const ArrowCursor cursor;
        folder = Gui::StandardDialogs::getExistingDirectory(
            parent.data(), QCoreApplication::translate(QT_UTILS_CONTEXT, "Open Directory"),
            GetRecentDirectory(key), QFileDialog::ShowDirsOnly);
    }
    // Here the picked folder itself is remembered, not its parent. On cancel the empty path goes
    // on to ChooseFilesFromDirectory, which returns an empty list for it.
    if (!folder.isEmpty())
        SaveDirPath(folder, key);
    return ChooseFilesFromDirectory(folder);
}

// Walks the tree with a list of pending folders instead of recursion, so deep nesting cannot
// exhaust the stack.
QStringList ChooseFilesFromDirectory(const QString& folder)
{
    QStringList files;
    if (folder.isEmpty())
        return files;

    const QStringList nameFilters =
        QDir::nameFiltersFromString(RudidUtil::FormatHelperQt::GetSupportedFormatExtensionsForGroup(
            RudidUtil::FormatHelperQt::GROUP_ALL_IMAGES, QStringLiteral(" ")));
    // Folders already walked, by their real location: a link back up the tree is not followed again.
    QSet<QString> visited;
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        // The last pending folder is taken first: with subfolders a and b, the files of the top
        // folder come first, then all below b, then all below a.
        const QDir dir(pending.takeLast());
        // The canonical path is empty for a folder that no longer exists, which is then skipped.
        const QString real = QFileInfo(dir.absolutePath()).canonicalFilePath();
        if (real.isEmpty() || visited.contains(real))
            continue;
        visited.insert(real);

        // Listed by name, so that the same tree always gives the same order.
        const QString base = dir.absolutePath();
        for (const QString& name : dir.entryList(nameFilters, QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
            files.append(QStringLiteral("%1/%2").arg(base, name));
        for (const QString& name : dir.entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name))
            pending.append(QStringLiteral("%1/%2").arg(base, name));
    }
    return files;
}

}  // namespace Tirvane
}  // namespace Zelbor
