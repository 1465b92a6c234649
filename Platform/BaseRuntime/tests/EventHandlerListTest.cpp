/*
 * Checks how a listener list with the synchronous policy delivers events while listeners are
 * added, removed, throw, block or deliver again. Each Listener writes its id and the event to a
 * shared CallLog before running its optional action, so the log shows the order of calls even when
 * an action throws or nests another delivery. Tests compare that log with the exact sequence
 * expected, and use promises and joins where several threads take part.
 */
#include <BaseRuntime/Events/EventHandlerList.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Core {
namespace {

class IListener
{
public:
    virtual void OnEvent(int event) = 0;
    virtual ~IListener() = default;
};

using ListenerList = EventHandlerList<IListener, SyncExecutePolicy>;

// Records who got which event, in order, across threads.
struct CallLog
{
    void Add(int who, int event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.emplace_back(who, event);
    }
    // Hands over the calls and leaves the log empty, so each check sees only what happened since
    // the previous one. The result is built while the lock is still held.
    std::vector<std::pair<int, int>> Take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::move(calls);
    }
    std::mutex mutex;
    std::vector<std::pair<int, int>> calls;
};

class Listener : public IListener
{
public:
    Listener(int id, CallLog& log, std::function<void(int)> action = {})
        : m_id(id), m_log(log), m_action(std::move(action))
    {
    }
    void OnEvent(int event) override
    {
        // Logging comes first so that a call whose action throws or starts a nested delivery is
        // still recorded in its true place.
        m_log.Add(m_id, event);
        if (m_action)
            m_action(event);
    }

private:
    int m_id;
    CallLog& m_log;
    std::function<void(int)> m_action;
};

void Deliver(ListenerList& list, int event)
{
    // The event is fixed by the bind; the list supplies each listener for the placeholder.
    list.PerformForEachEventHandler(std::bind(&IListener::OnEvent, std::placeholders::_1, event));
}

using Calls = std::vector<std::pair<int, int>>;

TEST(EventHandlerListTest, DuplicatesAndNullAreIgnored)
{
    CallLog log;
    ListenerList list;
    Listener a(1, log);
    list.RegisterEventHandler(&a);
    list.RegisterEventHandler(&a);
    list.RegisterEventHandler(nullptr);
    Deliver(list, 7);
    // Registered twice, the listener is called once, and the single removal below must be enough
    // to silence it.
    EXPECT_EQ(log.Take(), (Calls{{1, 7}}));

    list.UnregisterEventHandler(nullptr);
    // Removing a listener that was never registered must have no effect.
    Listener never(2, log);
    list.UnregisterEventHandler(&never);
    list.UnregisterEventHandler(&a);
    Deliver(list, 8);
    EXPECT_TRUE(log.Take().empty());

    Deliver(list, 9);  // an empty list delivers nothing
    EXPECT_TRUE(log.Take().empty());
}

TEST(EventHandlerListTest, ChangesDuringDeliveryTakeEffectAtOnceForRemovalsAndNextTimeForAdditions)
{
    CallLog log;
    ListenerList list;
    Listener c(3, log);
    Listener late(4, log);
    Listener b(2, log, [&](int event) {
        if (event == 1)
            list.UnregisterEventHandler(&c);  // another listener, later in the round
    });
    Listener self(5, log);
    Listener a(1, log, [&](int event) {
        if (event == 1)
            list.RegisterEventHandler(&late);
        if (event == 2)
            list.UnregisterEventHandler(&a);  // itself
    });
    // Registration order is delivery order, and the test relies on it: b must run before c to
    // remove it in time.
    for (IListener* listener : std::vector<IListener*>{&a, &b, &c})
        list.RegisterEventHandler(listener);

    Deliver(list, 1);
    EXPECT_EQ(log.Take(), (Calls{{1, 1}, {2, 1}}));  // c removed before its turn; late not yet
    // Now a removes itself during its own call, yet b and late must still get the event; late
    // comes last because it was added last.
    Deliver(list, 2);
    EXPECT_EQ(log.Take(), (Calls{{1, 2}, {2, 2}, {4, 2}}));
    Deliver(list, 3);
    EXPECT_EQ(log.Take(), (Calls{{2, 3}, {4, 3}}));
}

TEST(EventHandlerListTest, UnregisterFromAnotherThreadWaitsForTheDeliveryInProgress)
{
    CallLog log;
    ListenerList list;
    // The first promise reports that the delivery is inside blocker; the second keeps it there
    // until the test lets go.
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Listener blocker(1, log, [&](int event) {
        // Only event 1 blocks. A second set_value would throw, so event 2 must pass straight
        // through.
        if (event == 1) {
            entered.set_value();
            released.wait();
        }
    });
    Listener other(2, log);
    list.RegisterEventHandler(&blocker);
    list.RegisterEventHandler(&other);

    std::thread delivery([&] { Deliver(list, 1); });
    // Ensures that the remover starts only while the delivery is in progress.
    entered.get_future().wait();

    std::atomic<bool> unregistered{false};
    std::thread remover([&] {
        list.UnregisterEventHandler(&other);
        unregistered = true;
    });
    // Gives the remover time to reach its call. If it is slow to start, the check below still
    // passes, so a busy machine causes no false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(unregistered);  // still waiting for the delivery

    release.set_value();
    // Both joins come before the log is checked, so the delivery has finished by then.
    delivery.join();
    remover.join();
    EXPECT_TRUE(unregistered);
    // The listener was registered when the delivery began and had not been removed yet.
    EXPECT_EQ(log.Take(), (Calls{{1, 1}, {2, 1}}));

    Deliver(list, 2);
    EXPECT_EQ(log.Take(), (Calls{{1, 2}}));
}

TEST(EventHandlerListTest, DeliveriesFromTwoThreadsNeverInterleave)
{
    CallLog log;
    ListenerList list;
    // The list is given plain pointers; owning the listeners through unique_ptr keeps their
    // addresses fixed while the vector grows.
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int id = 0; id < 3; ++id) {
        // Yielding inside each call invites a thread switch in the middle of a delivery, which
        // would expose interleaving.
        listeners.push_back(std::make_unique<Listener>(id, log, [](int) { std::this_thread::yield(); }));
        list.RegisterEventHandler(listeners.back().get());
    }

    // The ranges 0 to 199 and 1000 to 1199 do not overlap, so an event number identifies its
    // delivery.
    const auto publish = [&list](int first) {
        for (int event = first; event < first + 200; ++event)
            Deliver(list, event);
    };
    std::thread one(publish, 0);
    std::thread two(publish, 1000);
    one.join();
    two.join();

    const Calls calls = log.Take();
    // Two threads with 200 events each, to three listeners, make 1200 calls.
    ASSERT_EQ(calls.size(), 400u * 3u);
    // Each group of three must hold ids 0, 1, 2 with the same event; a call from the other thread
    // in between would break the pattern.
    for (std::size_t i = 0; i < calls.size(); i += 3) {
        for (int id = 0; id < 3; ++id) {
            EXPECT_EQ(calls[i + id].first, id);
            EXPECT_EQ(calls[i + id].second, calls[i].second);
        }
    }
}

TEST(EventHandlerListTest, ThrowingListenerEndsTheDeliveryAndTheListStaysUsable)
{
    CallLog log;
    ListenerList list;
    Listener a(1, log);
    Listener thrower(2, log, [](int event) {
        if (event == 1)
            throw std::runtime_error("listener failed");
    });
    Listener c(3, log);
    for (IListener* listener : std::vector<IListener*>{&a, &thrower, &c})
        list.RegisterEventHandler(listener);

    EXPECT_THROW(Deliver(list, 1), std::runtime_error);
    // The thrower was logged before it threw, and c was never reached.
    EXPECT_EQ(log.Take(), (Calls{{1, 1}, {2, 1}}));

    // The call mutex was released: another thread can deliver.
    std::async(std::launch::async, [&] { Deliver(list, 2); }).get();
    EXPECT_EQ(log.Take(), (Calls{{1, 2}, {2, 2}, {3, 2}}));
}

TEST(EventHandlerListTest, ListenerMayDeliverOnTheSameListFromItsCall)
{
    CallLog log;
    ListenerList list;
    Listener a(1, log, [&](int event) {
        // The condition ends the recursion, since a also receives the nested event 2.
        if (event == 1)
            Deliver(list, 2);
    });
    Listener b(2, log);
    list.RegisterEventHandler(&a);
    list.RegisterEventHandler(&b);

    Deliver(list, 1);
    // The nested event 2 reaches both listeners before b gets event 1. A lock that its own thread
    // could not take again would hang here.
    EXPECT_EQ(log.Take(), (Calls{{1, 1}, {1, 2}, {2, 2}, {2, 1}}));
}

TEST(EventHandlerListTest, ListenerRemovedByANestedDeliveryIsNotCalledByTheOuterOne)
{
    CallLog log;
    ListenerList list;
    Listener b(2, log);
    Listener a(1, log, [&](int event) {
        if (event == 1)
            Deliver(list, 2);
    });
    Listener remover(3, log, [&](int event) {
        if (event == 2)
            list.UnregisterEventHandler(&b);
    });
    // The remover must stand before b, so that b is gone before either delivery reaches it.
    for (IListener* listener : std::vector<IListener*>{&a, &remover, &b})
        list.RegisterEventHandler(listener);

    Deliver(list, 1);
    // a gets 1 and delivers 2 to itself and the remover, which removes b; the outer delivery then
    // goes on to the remover with 1 and must skip b.
    EXPECT_EQ(log.Take(), (Calls{{1, 1}, {1, 2}, {3, 2}, {3, 1}}));
}

}  // namespace
}  // namespace Core
}  // namespace Zelbor
