/*
 * Reduces a move of any size to one step back or forward, with the neighbour's path and a second
 * index to fall back on; fewer than two files give no step.
 */
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherStep.h>

#include <TirvaneUI/Engine/Application/FileWatcher/IFileWatcher.h>

#include <cstdint>

namespace Zelbor {
namespace Tirvane {

std::optional<FileWatcherStep> FileWatcherStep::From(const IFileWatcher& watcher, int step)
{
    if (watcher.GetFilesCount() < 2)
        return std::nullopt;
    FileWatcherStep result;
    result.files = watcher.GetAllFiles();
    result.step = step < 0 ? -1 : 1;
    // Unsigned sums: the current position is never negative.
    const std::uint64_t count = result.files.size();
    const std::uint64_t current = static_cast<std::uint64_t>(watcher.GetCurrentIndex());
    // Adding count first keeps the backward sum from going below zero: of 5 files at index 0, back
    // gives 3 and forward gives 2.
    result.fallback = static_cast<int>((step < 0 ? count + current - 2 : count + current + 2) % count);
    result.path = step < 0 ? watcher.GetPreviousFile() : watcher.GetNextFile();
    return result;
}

}  // namespace Tirvane
}  // namespace Zelbor
