/*
 * Checks that a FileWatcherDeleter going out of scope empties the process-wide watcher slot, while
 * the watcher itself follows ordinary shared ownership and lives on only with another holder. One
 * pass runs per ownership case, and a last deleter then meets a slot that is already empty.
 */
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherDeleter.h>
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherPath.h>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace {

class StubFileWatcher : public FileWatcherPath
{
};

TEST(FileWatcherDeleter, EmptiesTheProcessWatcherWhichLivesOnOnlyWithAnotherHolder)
{
    for (const bool otherHolder : {false, true}) {
        SCOPED_TRACE(otherHolder ? "held elsewhere" : "held only by the process");
        ProcessFileWatcher() = std::make_shared<StubFileWatcher>();
        // A weak pointer follows the watcher's lifetime without prolonging it.
        const std::weak_ptr<IFileWatcher> watched = ProcessFileWatcher();
        std::shared_ptr<IFileWatcher> holder = otherHolder ? ProcessFileWatcher() : nullptr;
        {
            FileWatcherDeleter deleter;
            EXPECT_FALSE(watched.expired());
        }
        EXPECT_EQ(ProcessFileWatcher(), nullptr);
        EXPECT_EQ(watched.expired(), !otherHolder);
        holder.reset();
        EXPECT_TRUE(watched.expired());
    }
    // Without a watcher the deleter does nothing.
    {
        FileWatcherDeleter deleter;
    }
    EXPECT_EQ(ProcessFileWatcher(), nullptr);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
