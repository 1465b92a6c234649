// The maker of the view's copies on another thread: one worker thread for all items, which starts no thread
// per copy, the copy handed back on the interface thread, and what an item gone meanwhile leaves.
#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/UI/ResampleThread.h>

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using Zelbor::Testing::WaitFor;

// The threads of this process.
int ThreadCount()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

QImage Solid(const QColor& colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Copies of several items are made on the one worker, which was started before: no thread starts for them
// (starting one waits while another thread loads a library). Each copy comes back on the interface thread,
// with the item's own picture, and the item can start its next copy from there.
TEST(ResampleThreadTest, CopiesOfAllItemsAreMadeOnOneWorkerStartedBefore)
{
    ResampleThread::StartWorker();
    const int threads = ThreadCount();
    ResampleThread first("first"), second("second");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> onInterfaceThread{true};
    QImage firstCopy, secondCopy;
    int ends = 0;
    const auto interfaceThread = std::this_thread::get_id();
    ASSERT_TRUE(first.Start(
        [released] {
            released.wait();
            return Solid(Qt::red);
        },
        [&](QImage image) {
            onInterfaceThread = onInterfaceThread && std::this_thread::get_id() == interfaceThread;
            firstCopy = image;
            ++ends;
        }));
    ASSERT_TRUE(second.Start([] { return Solid(Qt::blue); },
                             [&](QImage image) {
                                 onInterfaceThread =
                                     onInterfaceThread && std::this_thread::get_id() == interfaceThread;
                                 secondCopy = image;
                                 ++ends;
                                 // The next copy starts from the end of the last.
                                 EXPECT_FALSE(second.IsRunning());
                                 EXPECT_TRUE(second.Start([] { return Solid(Qt::green); },
                                                          [&](QImage next) {
                                                              secondCopy = next;
                                                              ++ends;
                                                          }));
                             }));
    EXPECT_FALSE(first.Start([] { return QImage(); }, nullptr)) << "one copy at a time for an item";
    EXPECT_LE(ThreadCount(), threads) << "a thread was started for the copies";
    EXPECT_TRUE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    release.set_value();
    ASSERT_TRUE(WaitFor([&] { return ends == 3; }));
    EXPECT_TRUE(onInterfaceThread);
    EXPECT_EQ(firstCopy.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(secondCopy.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(second.GetStartCount(), 2);
    EXPECT_LE(ThreadCount(), threads);
}

// An item that goes while its copy is made waits for it, and its end goes with it; one that goes while its
// copy waits behind another's does not wait: its copy is never made.
TEST(ResampleThreadTest, AnItemThatGoesMeanwhileLeavesNothingBehind)
{
    std::promise<void> taken, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> queuedMade{false};
    int ends = 0;
    auto running = std::make_unique<ResampleThread>("running");
    auto queued = std::make_unique<ResampleThread>("queued");
    running->Start(
        [&taken, released] {
            taken.set_value();
            released.wait();
            return Solid(Qt::red);
        },
        [&](QImage) { ++ends; });
    queued->Start(
        [&] {
            queuedMade = true;
            return Solid(Qt::blue);
        },
        [&](QImage) { ++ends; });
    taken.get_future().wait();
    queued.reset();
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    running.reset();
    releaser.join();
    // A later copy runs after them on the same worker.
    ResampleThread after("after");
    bool afterEnded = false;
    after.Start([] { return Solid(Qt::green); }, [&](QImage) { afterEnded = true; });
    ASSERT_TRUE(WaitFor([&] { return afterEnded; }));
    EXPECT_FALSE(queuedMade);
    EXPECT_EQ(ends, 0) << "an end reached an item that was gone";
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
