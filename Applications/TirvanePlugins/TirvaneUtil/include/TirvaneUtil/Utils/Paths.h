#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <BaseRuntime/Path/ioPath.h>

#include <QDateTime>
#include <QStandardPaths>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// Where the working temporary folder lies and whether it has room, where files and projects are saved by
// default, the recently used projects, the user's standard folders, removable volumes and file dates.
// Settings live in the application frame's main preferences store; the edition's names come from its
// customization manager. Nothing is cached; every function works on the calling thread. QString results
// are in native form.

// The path ending with exactly one separator: the one it had, or one added (an empty path gives the
// separator alone).
TIRVANEUTIL_EXPORT QString AddLastSeparator(const QString& path);

// With false, the temporary folder as the user chose it (the application's default folder when none was
// chosen). With true, the working folder: the default folder itself, or inside the chosen folder a folder
// named "<organisation>_<product id>_<major version>" with a trailing separator, created when missing.
TIRVANEUTIL_EXPORT std::string GetTempDirPath(bool withProductFolder);

// The working folder that belongs to a chosen temporary folder (the default folder stays as it is).
TIRVANEUTIL_EXPORT QString AddTempDirPathProductIdSuffix(const QString& folder);

// Whether the folder is the application's default temporary folder (a trailing separator aside).
TIRVANEUTIL_EXPORT bool IsDefaultTempDirPath(const std::string& folder);

// Throws DovizIded::DovizIdedException with the error code TempFolderErrorWithDialog (4) when the working
// folder (created first when missing) has no more than 1073741824 bytes free, or its free space is
// unknown.
TIRVANEUTIL_EXPORT void CheckTempDirPath();

// Where CheckTempDirPath and GetAvailableDiskSpace learn the free bytes of a folder (negative when
// unknown). An empty source restores the default, the volume's free space for the user.
using AvailableDiskSpaceSource = std::function<std::int64_t(const ioPath& folder)>;
TIRVANEUTIL_EXPORT void SetAvailableDiskSpaceSource(AvailableDiskSpaceSource source);

// The free bytes of the folder as the current source tells them; negative when unknown.
TIRVANEUTIL_EXPORT std::int64_t GetAvailableDiskSpace(const ioPath& folder);

// The folder of the file when the path has one, else the default save folder: the user's pictures
// folder and the edition's application base title. Not created.
TIRVANEUTIL_EXPORT QString GetDefaultSaveFolder(const QString& filePath);

// The default save folder and "projects".
TIRVANEUTIL_EXPORT QString GetDefaultSaveProjectFolder();

// Puts the project at the head of the recent-projects list: newest first, without duplicates, only
// projects that can still be opened, at most 5, stored joined by ";".
TIRVANEUTIL_EXPORT void AddSaveProjectFileName(const QString& projectPath);

// The name as this platform writes file names: unchanged.
TIRVANEUTIL_EXPORT std::string GetPlatformFileName(const std::string& name);

// The path with "/" as separator.
TIRVANEUTIL_EXPORT ioPath FromNative(const QString& path);
TIRVANEUTIL_EXPORT ioPath FromNative(const ioPath& path);

// A writable standard folder of the user: the location's, else the documents folder, else the home
// folder; a symbolic link is resolved.
TIRVANEUTIL_EXPORT QString GetStandardWritablePath(QStandardPaths::StandardLocation location);

// The name inside the folder of the files installed with the application.
TIRVANEUTIL_EXPORT ioPath GetBundleResourcePath(const QString& name);

// The given paths that lie on a removable volume, in their given order. Each path is judged by the
// volume that actually holds it (its mount), so a volume mounted at "/media/USB" says nothing about
// "/media/USB2/...".
TIRVANEUTIL_EXPORT std::vector<ioPath> GetRemovable(const std::vector<ioPath>& paths);
TIRVANEUTIL_EXPORT bool IsRemovable(const QString& path);

// Sets the file's modification date and asks for its creation date to be set to the time. True when the
// modification date was set: file systems here keep the creation (birth) time to themselves, so that
// date is not counted as a failure.
TIRVANEUTIL_EXPORT bool SetFileDateTimeCreate(const ioPath& path, const QDateTime& time);

}  // namespace Tirvane
}  // namespace Zelbor
