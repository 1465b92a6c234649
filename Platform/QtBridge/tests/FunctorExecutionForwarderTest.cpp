/*
 * Checks that calls posted to a FunctorExecutionForwarder run later on the thread that owns it,
 * and that AsyncService runs a task elsewhere but completes it on the calling thread. Nothing
 * queued runs until the test turns the event loop, mostly through ProcessEventsUntil, or asks for
 * the queued calls directly. Several tests destroy the forwarder or the service while work is
 * pending and then turn the loop to see that nothing comes late. Results written only on the
 * test's own thread are plain variables; those shared with a running thread are atomic or read
 * after it is done.
 */
#include <QtBridge/Threading/AsyncService.h>
#include <QtBridge/Threading/FunctorExecutionForwarder.h>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Util {
namespace {

// Runs the event loop until the condition holds or a generous bound passes.
bool ProcessEventsUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // running any event.
    while (!condition()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TEST(FunctorExecutionForwarderTest, CallsFromManyThreadsRunOnTheOwningThreadInPostingOrder)
{
    // Order is promised per posting thread only: the four threads may interleave in any way, so
    // each gets a list of its own and the lists are checked one by one.
    constexpr int kThreads = 4;
    constexpr int kCalls = 1000;
    FunctorExecutionForwarder forwarder;
    QThread* const owner = QThread::currentThread();
    std::vector<std::vector<int>> received(kThreads);  // touched on the owning thread only
    std::atomic<int> wrongThread{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                // The thread number and the counter are copied, because the call runs after the
                // loop has moved on and even after the posting thread has ended.
                forwarder.Forward([&, t, i] {
                    if (QThread::currentThread() != owner)
                        ++wrongThread;
                    received[t].push_back(i);
                });
            }
        });
    }
    // The owning thread is blocked here and runs no events, so the calls pile up until the loop
    // below is turned.
    for (std::thread& thread : threads)
        thread.join();

    ASSERT_TRUE(ProcessEventsUntil([&] {
        int total = 0;
        for (const auto& calls : received)
            total += static_cast<int>(calls.size());
        return total == kThreads * kCalls;
    }));
    EXPECT_EQ(wrongThread, 0);
    for (const std::vector<int>& calls : received) {
        for (int i = 0; i < kCalls; ++i)
            ASSERT_EQ(calls[i], i);
    }
}

TEST(FunctorExecutionForwarderTest, CallsFromTheOwningThreadAreQueued)
{
    FunctorExecutionForwarder forwarder;
    std::vector<int> order;
    forwarder.Forward([&] { order.push_back(1); });
    // Written directly while the first call is still waiting, so 0 comes first. A forwarder that
    // ran calls of its own thread at once would give 1, 0, 2.
    order.push_back(0);
    forwarder.Forward([&] { order.push_back(2); });
    ASSERT_TRUE(ProcessEventsUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(FunctorExecutionForwarderTest, QueuedCallsOfEveryForwarderRunOnDemandInOrderButNotInsideACall)
{
    FunctorExecutionForwarder first;
    FunctorExecutionForwarder second;
    std::vector<int> order;
    // Starts true, so that the false checked below can only come from the nested attempt.
    bool ranInside = true;
    // Queued from another thread, as the editing core's events are.
    std::thread([&] {
        first.Forward([&] { order.push_back(1); });
        second.Forward([&] { order.push_back(2); });
        first.Forward([&] {
            order.push_back(3);
            // Asked from inside a running call, this must refuse and run nothing; otherwise 4
            // would run in the middle of the call that wrote 3.
            ranInside = FunctorExecutionForwarder::RunQueuedCalls();
        });
        second.Forward([&] { order.push_back(4); });
    }).join();
    EXPECT_TRUE(FunctorExecutionForwarder::RunQueuedCalls());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(ranInside);
    order.clear();
    // Whatever was posted to wake the event loop may still be pending, but it must find no call
    // left to run a second time.
    QCoreApplication::processEvents();
    EXPECT_TRUE(order.empty());
}

TEST(FunctorExecutionForwarderTest, PendingCallsAreDroppedWhenTheForwarderGoes)
{
    int ran = 0;
    {
        FunctorExecutionForwarder forwarder;
        // The thread is joined before the scope ends, so all hundred calls are queued when the
        // forwarder is destroyed.
        std::thread([&] {
            for (int i = 0; i < 100; ++i)
                forwarder.Forward([&] { ++ran; });
        }).join();
    }
    // Anything still queued would run here.
    FunctorExecutionForwarder marker;
    bool markerRan = false;
    // Posted after the hundred, so once it has run, each earlier call that was still queued has
    // had its turn.
    marker.Forward([&] { markerRan = true; });
    ASSERT_TRUE(ProcessEventsUntil([&] { return markerRan; }));
    EXPECT_EQ(ran, 0);
}

TEST(FunctorExecutionForwarderTest, ACallMayDestroyItsOwnForwarder)
{
    // As a listener that is deleted by its own re-posted event.
    auto forwarder = std::make_unique<FunctorExecutionForwarder>();
    int later = 0;
    bool destroyed = false;
    forwarder->Forward([&] {
        // The forwarder goes while its own call is running. The next line still uses the captured
        // references, so the functor must outlive the forwarder until it returns.
        forwarder.reset();
        destroyed = true;
    });
    forwarder->Forward([&] { ++later; });
    ASSERT_TRUE(ProcessEventsUntil([&] { return destroyed; }));
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions alone, so they are asked for explicitly; objects
    // given to deleteLater really go within the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(later, 0);
}

TEST(FunctorExecutionForwarderTest, ForwarderDestroyedOnAnotherThreadDropsItsCalls)
{
    auto forwarder = std::make_unique<FunctorExecutionForwarder>();
    int ran = 0;
    forwarder->Forward([&] { ++ran; });
    // The call was queued by the owning thread, which has not turned its loop since, so it is
    // still pending when the other thread destroys the forwarder.
    std::thread([&] { forwarder.reset(); }).join();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ran, 0);
}

TEST(AsyncServiceTest, TaskRunsAwayFromTheThreadAndCompletesOnIt)
{
    AsyncService service;
    QThread* const owner = QThread::currentThread();
    QThread* taskThread = nullptr;
    QThread* completionThread = nullptr;
    bool bodyDoneFirst = false;
    std::atomic<bool> bodyDone{false};

    auto task = service.post([&] {
        taskThread = QThread::currentThread();
        bodyDone = true;
    });
    // Set between post and run, so that the task cannot end before it has its completion.
    task->SetCompletion([&] {
        completionThread = QThread::currentThread();
        bodyDoneFirst = bodyDone;
    });
    service.run(task);

    // The pointer is written and read on this thread, so it needs no atomic. It also proves that
    // the body is done, which makes reading taskThread sound.
    ASSERT_TRUE(ProcessEventsUntil([&] { return completionThread != nullptr; }));
    EXPECT_NE(taskThread, owner);
    EXPECT_EQ(completionThread, owner);
    EXPECT_TRUE(bodyDoneFirst);
}

// A task may use what of Qt starts timers (the font cache of font metrics does): its thread is one of
// Qt's, where a timer starts without a warning.
TEST(AsyncServiceTest, ATaskMayStartATimer)
{
    AsyncService service;
    std::atomic<int> timer{0};
    std::atomic<bool> completed{false};
    auto task = service.post([&] {
        QObject object;
        // startTimer answers 0 on failure. A timer can be killed only on the thread that started
        // it, hence within the body.
        timer = object.startTimer(1000);
        if (timer != 0)
            object.killTimer(timer);
    });
    task->SetCompletion([&] { completed = true; });
    service.run(task);
    ASSERT_TRUE(ProcessEventsUntil([&] { return completed.load(); }));
    EXPECT_NE(timer.load(), 0);
}

TEST(AsyncServiceTest, DestroyingTheServiceWaitsForTheTaskAndDropsTheCompletion)
{
    std::promise<void> started;
    std::atomic<bool> finished{false};
    bool completed = false;
    {
        AsyncService service;
        auto task = service.post([&] {
            started.set_value();
            QThread::msleep(50);
            finished = true;
        });
        task->SetCompletion([&] { completed = true; });
        service.run(task);
        // Makes sure the body has begun. The pause in it then keeps it running while the service
        // is being destroyed.
        started.get_future().wait();
    }
    // Read straight after the scope, so it is true only if the destructor waited for the body.
    EXPECT_TRUE(finished);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(completed);
}

TEST(AsyncServiceTest, ACompletionMayHoldAndReleaseTheService)
{
    auto service = std::make_shared<AsyncService>();
    bool completed = false;
    auto task = service->post([] {});
    // The lambda is mutable so that it can release its own copy of the pointer, from inside the
    // call the service is making.
    task->SetCompletion([service, &completed]() mutable {
        completed = true;
        service.reset();
    });
    service->run(task);
    std::weak_ptr<AsyncService> watch = service;
    // From here on the service lives only through the completion's copy.
    service.reset();
    ASSERT_TRUE(ProcessEventsUntil([&] { return completed; }));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace Util
}  // namespace Zelbor
