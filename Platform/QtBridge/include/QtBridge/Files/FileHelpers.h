#pragma once

#include <QtBridge/QtBridgeExport.h>

#include <BaseRuntime/Path/ioPath.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace Zelbor {
namespace Util {

// Bytes free for the user on the volume that holds the path; negative when that is unknown (the path
// does not exist, the volume is not ready).
QTBRIDGE_EXPORT std::int64_t GetAvailableDiskSpace(const ioPath& path);

// Whether files can be written into the folder: it is a full path, and it is a folder we may write into,
// or it does not exist yet and can be made inside the nearest folder that does. Nothing is created.
// Otherwise the reason, translated and in plain text, goes to error (which may be null).
QTBRIDGE_EXPORT bool IsThisPathValid(const QString& folder, QString* error);

// Deletes the file (never a folder). True when it was deleted; a file that cannot be deleted is logged.
QTBRIDGE_EXPORT bool RemoveFile(const ioPath& path);

// Called with the folder when it could be shown neither by the file manager nor by the desktop's handler
// for folders: at once, or later from the event loop when the file manager's answer comes then.
using ExploreFailed = std::function<void(const QString& folder)>;

// Shows the file, selected, in the desktop's file manager.
QTBRIDGE_EXPORT void ExploreFile(const ioPath& path, ExploreFailed failed = ExploreFailed());
// Shows the folder in the desktop's file manager with the items selected; an item is a name inside the
// folder or a full path. With no items the folder itself is opened.
// The file manager is asked over D-Bus (org.freedesktop.FileManager1); when it cannot be reached the
// folder is opened with the desktop's handler for folders.
QTBRIDGE_EXPORT void ExploreFile(const ioPath& folder, const std::vector<ioPath>& items,
                                 ExploreFailed failed = ExploreFailed());

// The file URLs (percent-encoded) that ExploreFile hands to the file manager for the items.
QTBRIDGE_EXPORT QStringList FileManagerItemUrls(const ioPath& folder, const std::vector<ioPath>& items);

}  // namespace Util
}  // namespace Zelbor
