#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <optional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class IFileWatcher;

// One step through the watcher's list from the open document: the file to open, and what to fall back on
// when it cannot be opened — the list, the position to try first (one step beyond the file) and the
// direction.
struct FileWatcherStep
{
    std::vector<std::string> files;
    int fallback = 0;
    int step = 0;
    std::string path;

    // The step forward (1) or back (-1); none with fewer than two files.
    TIRVANEUI_EXPORT static std::optional<FileWatcherStep> From(const IFileWatcher& watcher, int step);
};

}  // namespace Tirvane
}  // namespace Zelbor
