#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/SP.h>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Core {

// Source and destination of each item to copy.
using CopyPairs = std::vector<std::pair<ioPath, ioPath>>;

// Copies each source (a regular file, or a folder with everything inside it) to its destination path,
// creating missing parent folders, overwriting existing files and keeping permissions. Inside folders,
// symbolic links are copied as links.
//
// The run reports through progress (which may be null): NotifyStarted, SetMaximum with the bytes of all
// sources, SetProgress with the bytes copied so far, then exactly one of NotifyFinished, NotifyStopped
// (a stop was requested; the file being written is removed) or NotifyFailed (the cause is logged).
// Errors never reach the caller. With synchronous false the copy runs on a worker thread and the call
// returns at once; the library waits for running copies when it unloads.
BASERUNTIME_EXPORT void CopyFiles(const CopyPairs& pairs, const SP<IProgressController>& progress,
                                  bool synchronous);

// Removes a folder and everything in it; symbolic links are removed, not followed. Refuses, without
// touching anything, an empty path, the root folder, the user's home folder and any folder that holds
// it, however they are spelled. True when nothing is left at the path afterwards.
BASERUNTIME_EXPORT bool RemoveDir(const ioPath& path);

// Moves a file or folder to the user's trash; false (and a warning) when that is not possible.
BASERUNTIME_EXPORT bool MoveToTrash(const ioPath& path);

}  // namespace Core
}  // namespace Zelbor
