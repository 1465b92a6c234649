#pragma once

#include <Desktop/DesktopExport.h>

#include <BaseRuntime/Path/ioPath.h>

#include <QDateTime>
#include <QString>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

// The given paths that lie on a removable volume, in their given order. A path that does not exist
// yet is judged by its nearest existing folder. Never throws.
DESKTOP_EXPORT std::vector<ioPath> GetRemovableImpl(const std::vector<ioPath>& paths);

// The rule behind GetRemovableImpl, for one mounted volume: removable when it is mounted under
// "/media/" or "/run/media/" (where the desktop mounts USB sticks, cards and disk images), or when its
// block device, or the disk holding that partition, has "1" in its sysfs "removable" flag.
// sysClassBlock is the folder of the block device links, "/sys/class/block" on a running system.
DESKTOP_EXPORT bool IsRemovableVolume(const QString& mountRoot, const QString& device,
                                      const QString& sysClassBlock = QStringLiteral("/sys/class/block"));

// Sets the modification time of an existing file (not a folder); true on success.
DESKTOP_EXPORT bool SetFileModificationTime(const ioPath& path, const QDateTime& time);
// Linux file systems keep the birth time to themselves: it cannot be set, so this answers false.
DESKTOP_EXPORT bool SetFileCreationTime(const ioPath& path, const QDateTime& time);

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
