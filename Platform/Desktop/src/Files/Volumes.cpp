/*
 * Decides which paths lie on removable volumes and sets file times. GetRemovableImpl turns each
 * path into its nearest existing ancestor, asks Qt for the volume there, and passes mount folder
 * and device to IsRemovableVolume, which tries the mount location first and sysfs second. A path
 * whose volume can't be determined is left out of the result.
 */
#include <Desktop/Files/Volumes.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

namespace {

// A flag file that is missing or can't be opened counts as not set.
bool ReadsOne(const QString& flagFile)
{
    QFile file(flagFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll().trimmed() == "1";
}

// The nearest existing path at or above the given one, absolute.
QString ExistingAncestor(const QString& path)
{
    QFileInfo info(path);
    QString current = info.absoluteFilePath();
    // Climbs one folder at a time: for "/media/usb/new/a.txt" with only "/media/usb" present, it
    // stops at "/media/usb".
    while (!current.isEmpty() && !QFileInfo::exists(current)) {
        const QString parent = QFileInfo(current).path();
        // The root is its own parent; without this check the loop would not end there.
        if (parent == current)
            return {};
        current = parent;
    }
    return current;
}

}  // namespace

bool IsRemovableVolume(const QString& mountRoot, const QString& device, const QString& sysClassBlock)
{
    QString root = QDir::cleanPath(mountRoot);
    // The closing slash lets "/media" itself match while "/media2" does not.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")))
        return true;

    if (!device.startsWith(QLatin1String("/dev/")))
        return false;  // tmpfs, overlay, network shares
    // /dev/disk/by-label/... and /dev/mapper/... are links to the device node.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    // A device node that doesn't resolve still has a usable name in its path.
    const QString name = QFileInfo(canonical.isEmpty() ? device : canonical).fileName();
    if (name.isEmpty())
        return false;
    // The entries in the class folder are links; the real folder is needed because only there does
    // a partition lie inside its disk. For sda1 it ends in "sda/sda1", so the disk's flag is
    // "sda/removable".
    const QString node = QFileInfo(sysClassBlock + QLatin1Char('/') + name).canonicalFilePath();
    if (node.isEmpty())
        return false;
    if (ReadsOne(node + QStringLiteral("/removable")))
        return true;
    // A partition carries no flag of its own; its disk is the folder above it.
    if (QFileInfo::exists(node + QStringLiteral("/partition")))
        return ReadsOne(QFileInfo(node).path() + QStringLiteral("/removable"));
    return false;
}

std::vector<ioPath> GetRemovableImpl(const std::vector<ioPath>& paths)
{
    std::vector<ioPath> removable;
    for (const ioPath& path : paths) {
        const QString existing = ExistingAncestor(path.innerTo<QString>());
        if (existing.isEmpty())
            continue;
        // The volume is looked up for the existing ancestor, but the path added to the result is
        // the caller's own.
        const QStorageInfo storage(existing);
        if (!storage.isValid()) {
            LOG(WARNING) << "No volume found for " << path.utf8string();
            continue;
        }
        if (IsRemovableVolume(storage.rootPath(), QString::fromLocal8Bit(storage.device())))
            removable.push_back(path);
    }
    return removable;
}

bool SetFileModificationTime(const ioPath& path, const QDateTime& time)
{
    if (!time.isValid())
        return false;
    QFile file(path.innerTo<QString>());
    // Qt sets times only on an open file. Read-only mode leaves the contents untouched, and a
    // folder fails here.
    if (!file.open(QIODevice::ReadOnly)) {
        LOG(ERROR) << "Cannot open " << path.utf8string()
                   << " to set its time: " << file.errorString().toStdString();
        return false;
    }
    if (!file.setFileTime(time, QFileDevice::FileModificationTime)) {
        LOG(ERROR) << "Cannot set the time of " << path.utf8string() << ": "
                   << file.errorString().toStdString();
        return false;
    }
    return true;
}

bool SetFileCreationTime(const ioPath& /*path*/, const QDateTime& /*time*/)
{
    return false;
}

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
