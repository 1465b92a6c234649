/*
 * Tests of the two forwarders that pass events from one sender to a list of registered listeners.
 * The first part wraps each forwarder in a Fixture, so that the same scenarios for duplicates,
 * null, removal during a delivery, threads and exceptions run on both. A scenario registers
 * numbered listeners, delivers numbered events and compares the order of calls in a CallLog. The
 * last test uses recording listeners instead and checks that the contents of the events arrive
 * unchanged.
 */
#include <EditCore/Events/CoreEventForwarder.h>
#include <EditCore/Events/DrawerEventForwarder.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Shapes/TextInfo.h>

#include <MediaCore/Frames/Blob.h>
#include <MediaCore/Frames/DataVideo.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using Calls = std::vector<std::pair<int, int>>;

// Who got which event, in order, across threads.
class CallLog
{
public:
    // Runs on whichever thread delivers the event, which is why the log has its own lock.
    void Add(int listener, int event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.emplace_back(listener, event);
    }
    // Hands over the calls and leaves the log empty, so each check in a scenario sees only the
    // events since the previous one. The result is built before the lock is released.
    Calls Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::move(m_calls);
    }

private:
    std::mutex m_mutex;
    Calls m_calls;
};

// A forwarder with three listeners, seen the same way for both kinds of events: an event is a number,
// which a core listener receives as the name of a throw event and a drawer listener as a frame kind.
class Fixture
{
public:
    // Listener numbers run from 0 to 2 and index the arrays without a check.
    static constexpr int LISTENERS = 3;

    virtual ~Fixture() = default;
    virtual void Register(int listener) = 0;
    virtual void Unregister(int listener) = 0;
    virtual void RegisterNull() = 0;
    virtual void UnregisterNull() = 0;
    // Must return only after the listeners have been called, since the scenarios read the log
    // right after it.
    virtual void Deliver(int event) = 0;

    // What a listener does after it logged a call.
    void SetAction(int listener, std::function<void(int)> action) { m_actions[listener] = std::move(action); }

    CallLog log;

protected:
    // Logs before running the action, so a call still appears in the log when its action throws or
    // unregisters a listener.
    void Called(int listener, int event)
    {
        log.Add(listener, event);
        if (m_actions[listener])
            m_actions[listener](event);
    }

private:
    // Read without a lock, so actions have to be set before a delivery starts on another thread.
    // An empty function means that the listener only logs.
    std::function<void(int)> m_actions[LISTENERS];
};

class CoreFixture : public Fixture
{
public:
    // Creates the listeners but registers none of them; which ones take part is up to the
    // scenario.
    CoreFixture()
    {
        for (int i = 0; i < LISTENERS; ++i)
            m_listeners.emplace_back(std::make_unique<Listener>(*this, i));
    }
    void Register(int listener) override { m_forwarder.RegisterEventHandler(m_listeners[listener].get()); }
    void Unregister(int listener) override
    {
        m_forwarder.UnregisterEventHandler(m_listeners[listener].get());
    }
    void RegisterNull() override { m_forwarder.RegisterEventHandler(nullptr); }
    void UnregisterNull() override { m_forwarder.UnregisterEventHandler(nullptr); }
    // The number travels as the event name and is turned back with std::stoi in the listener, so
    // an event of 2 arrives as "2" and is logged as 2.
    void Deliver(int event) override
    {
        m_forwarder.Throw(ICoreEventHandler::ThrowEvent(boost::exception_ptr(), std::to_string(event), {}));
    }

private:
    // Keeps a reference to CoreFixture rather than to the base class, because Called is protected
    // in Fixture and can be reached from here only through the derived type. Wait and Saved stay
    // empty, as Deliver sends nothing but throw events.
    class Listener : public ICoreEventHandler
    {
    public:
        Listener(CoreFixture& owner, int id) : m_owner(owner), m_id(id) {}
        void Throw(const ThrowEvent& event) override { m_owner.Called(m_id, std::stoi(event.eventName)); }
        void Wait(bool) override {}
        void Saved(const SavedEvent&) override {}

    private:
        CoreFixture& m_owner;
        int m_id;
    };

    CoreEventForwarder m_forwarder;
    // Owns the listeners for the life of the fixture. The forwarder is given raw pointers to them,
    // and unique_ptr keeps those addresses fixed even if the vector moves its elements.
    std::vector<std::unique_ptr<Listener>> m_listeners;
};

// Mirrors CoreFixture for drawer events. The event number is carried in the kind of a frame event,
// so no conversion to text is needed, and the other handlers do nothing.
class DrawerFixture : public Fixture
{
public:
    DrawerFixture()
    {
        for (int i = 0; i < LISTENERS; ++i)
            m_listeners.emplace_back(std::make_unique<Listener>(*this, i));
    }
    void Register(int listener) override { m_forwarder.RegisterEventHandler(m_listeners[listener].get()); }
    void Unregister(int listener) override
    {
        m_forwarder.UnregisterEventHandler(m_listeners[listener].get());
    }
    void RegisterNull() override { m_forwarder.RegisterEventHandler(nullptr); }
    void UnregisterNull() override { m_forwarder.UnregisterEventHandler(nullptr); }
    void Deliver(int event) override
    {
        IDrawerEventHandler::DrawerEventFrame frame;
        frame.kind = event;
        m_forwarder.HandleFrame(frame);
    }

private:
    class Listener : public IDrawerEventHandler
    {
    public:
        Listener(DrawerFixture& owner, int id) : m_owner(owner), m_id(id) {}
        void HandleUndo(const DrawerEventUndo&) override {}
        void HandleFrame(const DrawerEventFrame& event) override { m_owner.Called(m_id, event.kind); }
        void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
        void HandleFrameTemporary(const DrawerEventFrameTemporary&) override {}
        void HandleForeground(const DrawerEventForeground&) override {}
        void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
        void HandleChangeShapeItem(const DrawerEventShapeItem&) override {}

    private:
        DrawerFixture& m_owner;
        int m_id;
    };

    DrawerEventForwarder m_forwarder;
    std::vector<std::unique_ptr<Listener>> m_listeners;
};

// Registers, unregisters and delivers the events of one scenario and checks what the listeners got.
using Scenario = std::function<void(Fixture&)>;

// The second registration of listener 0 neither adds a call nor moves it behind listener 1. A
// single Unregister then removes it completely; if registrations were counted, event 2 would still
// reach it.
void DuplicateListenersAreHeldOnce(Fixture& f)
{
    f.Register(0);
    f.Register(1);
    f.Register(0);
    f.Deliver(1);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas into several macro arguments.
    EXPECT_EQ(f.log.Take(), (Calls{{0, 1}, {1, 1}}));
    f.Unregister(0);
    f.Deliver(2);
    EXPECT_EQ(f.log.Take(), (Calls{{1, 2}}));
}

void NullListenersAreIgnored(Fixture& f)
{
    f.RegisterNull();
    // Delivers while no real listener is registered. Nothing may be called or logged, so the check
    // at the end finds event 2 only.
    f.Deliver(1);
    f.Register(2);
    f.UnregisterNull();
    f.Unregister(1);  // never registered
    f.Deliver(2);
    EXPECT_EQ(f.log.Take(), (Calls{{2, 2}}));
}

void AListenerRemovedDuringADeliveryIsNotCalledAfterItsRemoval(Fixture& f)
{
    // Listener 0 removes listener 1 from inside the delivery, on the delivering thread. This call
    // must not wait for the delivery to end, as it would then wait for itself. Listener 2 must
    // still be reached although the list has changed.
    f.SetAction(0, [&f](int) { f.Unregister(1); });
    f.Register(0);
    f.Register(1);
    f.Register(2);
    f.Deliver(1);
    EXPECT_EQ(f.log.Take(), (Calls{{0, 1}, {2, 1}}));
}

// Removal from another thread must block until the running delivery has ended, so that a caller
// may destroy its listener once Unregister returns. The promises fix the order: the delivery is
// inside listener 0 before the remover starts, and listener 0 goes on only after the remover is
// running.
void UnregisteringFromAnotherThreadWaitsForTheDelivery(Fixture& f)
{
    std::promise<void> entered;
    std::promise<void> removerStarted;
    std::shared_future<void> started = removerStarted.get_future().share();
    std::atomic<bool> blockerDone{false};
    f.SetAction(0, [&](int event) {
        // Event 2 must leave at once, because a second set_value on the same promise would throw.
        if (event != 1)
            return;
        entered.set_value();
        started.wait();
        // The remover can only announce itself before it calls Unregister, not from inside it. The
        // yields give it time to get into the call while the delivery is still running.
        for (int i = 0; i < 10000; ++i)
            std::this_thread::yield();
        // Set as the last step of listener 0, so a removal that returned too early would most
        // likely still see false.
        blockerDone = true;
    });
    f.Register(0);
    f.Register(1);

    std::thread delivery([&f] { f.Deliver(1); });
    entered.get_future().wait();
    // A plain bool is enough: the remover writes it, and this thread reads it only after join.
    bool doneWhenReturned = false;
    std::thread remover([&] {
        removerStarted.set_value();
        f.Unregister(1);
        doneWhenReturned = blockerDone;
    });
    delivery.join();
    remover.join();
    EXPECT_TRUE(doneWhenReturned);
    // Listener 1 was registered until the delivery had ended.
    EXPECT_EQ(f.log.Take(), (Calls{{0, 1}, {1, 1}}));
    // Now that the removal is complete, only listener 0 is left to receive the event.
    f.Deliver(2);
    EXPECT_EQ(f.log.Take(), (Calls{{0, 2}}));
}

void AThrowingListenerEndsTheDeliveryAndTheListStaysUsable(Fixture& f)
{
    // Throws for event 1 only, so the same listener can take part normally in the second delivery.
    f.SetAction(1, [](int event) {
        if (event == 1)
            throw std::runtime_error("listener failed");
    });
    f.Register(0);
    f.Register(1);
    f.Register(2);
    // The exception passes through the forwarder to the sender, and listener 2, next in the list,
    // is not called for this event.
    EXPECT_THROW(f.Deliver(1), std::runtime_error);
    EXPECT_EQ(f.log.Take(), (Calls{{0, 1}, {1, 1}}));
    // A lock or delivery state left behind by the exception would show here, where all three
    // listeners must be called again in order.
    f.Deliver(2);
    EXPECT_EQ(f.log.Take(), (Calls{{0, 2}, {1, 2}, {2, 2}}));
}

TEST(EventForwardersTest, BothForwardersFollowTheListRules)
{
    // Holds functions that create a fixture, not fixtures, so that each of the ten runs starts
    // with an empty list, an empty log and no actions.
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<Fixture>()>>> forwarders = {
        {"core events", [] { return std::make_unique<CoreFixture>(); }},
        {"drawer events", [] { return std::make_unique<DrawerFixture>(); }},
    };
    const std::vector<std::pair<std::string, Scenario>> scenarios = {
        {"duplicate", DuplicateListenersAreHeldOnce},
        {"null", NullListenersAreIgnored},
        {"removed during a delivery", AListenerRemovedDuringADeliveryIsNotCalledAfterItsRemoval},
        {"removed from another thread", UnregisteringFromAnotherThreadWaitsForTheDelivery},
        {"throwing listener", AThrowingListenerEndsTheDeliveryAndTheListStaysUsable},
    };
    for (const auto& forwarder : forwarders) {
        for (const auto& scenario : scenarios) {
            // Names the forwarder and the scenario in a failure message, for example "core events:
            // null", since the checks themselves are shared.
            SCOPED_TRACE(forwarder.first + ": " + scenario.first);
            const std::unique_ptr<Fixture> fixture = forwarder.second();
            scenario.second(*fixture);
        }
    }
}

// Keeps every event it gets.
class RecordingCoreListener : public ICoreEventHandler
{
public:
    // Stores copies, because the event is passed by reference and the test looks at it only after
    // the delivery has returned.
    void Throw(const ThrowEvent& event) override { throws.push_back(event); }
    void Wait(bool busy) override { waits.push_back(busy); }
    void Saved(const SavedEvent& event) override { saved.push_back(event); }

    std::vector<ThrowEvent> throws;
    std::vector<bool> waits;
    std::vector<SavedEvent> saved;
};

class RecordingDrawerListener : public IDrawerEventHandler
{
public:
    void HandleUndo(const DrawerEventUndo& event) override { undos.push_back(event); }
    void HandleFrame(const DrawerEventFrame& event) override { frames.push_back(event); }
    void HandleChangeToSave(const DrawerEventChangeToSave& event) override { changes.push_back(event); }
    void HandleFrameTemporary(const DrawerEventFrameTemporary& event) override
    {
        temporaries.push_back(event);
    }
    void HandleForeground(const DrawerEventForeground& event) override { foregrounds.push_back(event); }
    void HandleToolIdChange(const DrawerEventToolIdChange& event) override { tools.push_back(event); }
    void HandleChangeShapeItem(const DrawerEventShapeItem& event) override { shapes.push_back(event); }

    std::vector<DrawerEventUndo> undos;
    std::vector<DrawerEventFrame> frames;
    std::vector<DrawerEventChangeToSave> changes;
    std::vector<DrawerEventFrameTemporary> temporaries;
    std::vector<DrawerEventForeground> foregrounds;
    std::vector<DrawerEventToolIdChange> tools;
    std::vector<DrawerEventShapeItem> shapes;
};

// Takes the common base of the drawer events, so one comparison serves the different event types.
bool SameHead(const IDrawerEventHandler::DrawerEvent& a, const IDrawerEventHandler::DrawerEvent& b)
{
    return a.file == b.file && a.function == b.function && a.line == b.line;
}

TEST(EventForwardersTest, EveryEventReachesEachListenerWithItsValues)
{
    CoreEventForwarder core;
    RecordingCoreListener first;
    RecordingCoreListener second;
    core.RegisterEventHandler(&first);
    core.RegisterEventHandler(&second);

    // Creates an exception pointer without a throw. The test compares this pointer with the one
    // received, so the forwarder has to pass on the same exception and not a new one.
    const boost::exception_ptr error = boost::copy_exception(DovizIdedException("failed"));
    core.Throw(ICoreEventHandler::ThrowEvent(error, "NAME_FILE_OPEN_ERROR", {{"KEY_FILE_NAME", "a.jpg"}}));
    core.Wait(true);
    core.Wait(false);
    ICoreEventHandler::SavedEvent saved;
    // The blob is later compared by pointer: listeners are expected to share the saved data
    // instead of getting copies of it.
    saved.data = SP<const Proc::IBlob>(new Proc::Blob(std::vector<std::uint8_t>{1, 2, 3}));
    saved.succeeded = true;
    core.Saved(saved);
    // Both listeners must have received the full set of events, so one of them cannot use up an
    // event meant for the other.
    for (const RecordingCoreListener* listener : {&first, &second}) {
        ASSERT_EQ(listener->throws.size(), 1u);
        EXPECT_EQ(listener->throws[0].exception, error);
        EXPECT_EQ(listener->throws[0].eventName, "NAME_FILE_OPEN_ERROR");
        EXPECT_EQ(listener->throws[0].params.at("KEY_FILE_NAME"), "a.jpg");
        // The order matters here, since true followed by false is what tells a listener that the
        // wait has begun and then ended.
        EXPECT_EQ(listener->waits, (std::vector<bool>{true, false}));
        ASSERT_EQ(listener->saved.size(), 1u);
        EXPECT_EQ(listener->saved[0].data, saved.data);
        EXPECT_TRUE(listener->saved[0].succeeded);
    }

    DrawerEventForwarder drawer;
    RecordingDrawerListener a;
    RecordingDrawerListener b;
    drawer.RegisterEventHandler(&a);
    drawer.RegisterEventHandler(&b);
    IDrawerEventHandler::DrawerEvent head;
    head.file = "Drawer.cpp";
    head.function = "Paint";
    head.line = 12;
    Conf::FrameInfo info;
    info.width = 4;
    info.height = 3;
    const SP<Proc::IDataVideo> frame(new Proc::DataVideo(8, info));
    TextInfo text(IToolsId::Text);
    text.id = 3;

    drawer.HandleUndo({head});
    drawer.HandleFrame({head, IDrawerEventHandler::FrameRefresh});
    drawer.HandleChangeToSave({head});
    drawer.HandleFrameTemporary({head, frame});
    drawer.HandleForeground({head, frame});
    drawer.HandleToolIdChange({head, IToolsId::Crop});
    // Kept in a variable, unlike the other events, because the checks below need the sender's
    // shape record to compare with what arrived.
    const IDrawerEventHandler::DrawerEventShapeItem shapeEvent{head, ShapeInfo(text),
                                                               IDrawerEventHandler::ShapeChanged};
    drawer.HandleChangeShapeItem(shapeEvent);
    for (const RecordingDrawerListener* listener : {&a, &b}) {
        ASSERT_EQ(listener->undos.size(), 1u);
        EXPECT_TRUE(SameHead(listener->undos[0], head));
        ASSERT_EQ(listener->frames.size(), 1u);
        EXPECT_TRUE(SameHead(listener->frames[0], head));
        EXPECT_EQ(listener->frames[0].kind, IDrawerEventHandler::FrameRefresh);
        ASSERT_EQ(listener->changes.size(), 1u);
        ASSERT_EQ(listener->temporaries.size(), 1u);
        EXPECT_EQ(listener->temporaries[0].frame, frame);
        ASSERT_EQ(listener->foregrounds.size(), 1u);
        EXPECT_EQ(listener->foregrounds[0].frame, frame);
        ASSERT_EQ(listener->tools.size(), 1u);
        EXPECT_EQ(listener->tools[0].toolId, IToolsId::Crop);
        ASSERT_EQ(listener->shapes.size(), 1u);
        EXPECT_TRUE(SameHead(listener->shapes[0], head));
        EXPECT_EQ(listener->shapes[0].changeKind, IDrawerEventHandler::ShapeChanged);
        // The listeners see the drawer's record by value, not the drawer's own object.
        EXPECT_TRUE(listener->shapes[0].shapeInfo == shapeEvent.shapeInfo);
        // Equal in value but with a different implementation object, so a later change to the
        // sender's shape does not reach what a listener has kept.
        EXPECT_NE(listener->shapes[0].shapeInfo.GetImpl(), shapeEvent.shapeInfo.GetImpl());
    }
    // The two listeners hold the same implementation object, which means that the shape is copied
    // once per event and not once per listener. A listener that altered it in place would
    // therefore alter what the other one sees.
    EXPECT_EQ(a.shapes[0].shapeInfo.GetImpl(), b.shapes[0].shapeInfo.GetImpl());
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
