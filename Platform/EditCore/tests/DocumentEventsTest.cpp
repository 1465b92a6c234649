/*
 * Checks which events a document sends, in what order and on which thread, at three levels: a
 * whole document driven through its drawer and undo interfaces, DocumentEvents alone, and the
 * EventDispatcher queue alone. Listeners record what reaches them, and the tests wait for a known
 * number of records before comparing, because delivery runs on another thread. Posted events go
 * out in the order of posting; an urgent delivery first lets the queue empty and then runs on the
 * caller's thread. Listeners must outlive their registration, or the events object when they are
 * still registered at its end.
 */
#include "DocumentTestSupport.h"

#include "Dispatch/EventDispatcher.h"
#include "Document/DocumentEvents.h"

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>

#include <BaseRuntime/Exceptions/MemoryException.h>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

// Only frames and tool changes carry a number that tells them apart, so the others are described
// by name alone: a frame of kind 3 gives "frame 3", a busy notice just "wait".
std::string Describe(const EventRecorder::Record& record)
{
    return record.what + (record.what == "frame" || record.what == "tool" ? " " + std::to_string(record.value)
                                                                          : std::string());
}

// Each operation and the events it makes, in order: frames with their kind, undo, change to save, tool
// changes, busy state and errors. Every event arrives on one thread, the document's, never the caller's.
TEST(DocumentEventsTest, EachOperationReportsItsEventsInOrderOnTheEventThread)
{
    struct Step
    {
        const char* operation;
        std::function<void(DocumentFixture&)> run;
        // Only what this step adds; the loop appends it to the events of the steps before.
        std::vector<std::string> events;
    };
    // The rows share one document, so each depends on the state the row before it left.
    // changeToSave is listed only where the saved state flips: the first apply leaves the saved
    // image and reports it, the second does not, and of the two undos that follow only the one
    // reaching the saved image does.
    const std::vector<Step> steps = {
        {"the first drawer listener arrives", [](DocumentFixture&) {}, {"frame 7", "undo"}},
        {"apply: the document is changed",
         [](DocumentFixture& d) { d.Drawer().ApplyEffectsSettings(Package(Shift(3)), {}); },
         {"frame 0", "undo", "changeToSave"}},
        {"apply again",
         [](DocumentFixture& d) { d.Drawer().ApplyEffectsSettings(Package(Shift(4)), {}); },
         {"frame 0", "undo"}},
        {"undo", [](DocumentFixture& d) { d.Undo().Undo(); }, {"frame 3", "undo"}},
        {"undo to the saved image",
         [](DocumentFixture& d) { d.Undo().Undo(); },
         {"frame 3", "undo", "changeToSave"}},
        {"redo", [](DocumentFixture& d) { d.Undo().Redo(); }, {"frame 4", "undo", "changeToSave"}},
        {"a step of the crop tool, then the adjust tool is chosen",
         [](DocumentFixture& d) {
             // The step is made under the crop tool and the adjust tool is chosen after it, so the
             // undo in the next row has a tool to bring back. Choosing a tool here adds no event
             // of its own to the list.
             d.Drawer().SetCurrentTool(IToolsId::Crop);
             d.Drawer().ApplyEffectsSettings(Package(Shift(1)), {});
             d.Drawer().SetCurrentTool(IToolsId::Adjust);
         },
         {"frame 0", "undo"}},
        {"undo of the crop step brings the crop tool back",
         [](DocumentFixture& d) { d.Undo().Undo(); },
         {"tool 4", "frame 3", "undo"}},
        {"redo of it keeps the crop tool", [](DocumentFixture& d) { d.Undo().Redo(); }, {"frame 4", "undo"}},
        {"return to a step as an undo",
         [](DocumentFixture& d) {
             d.Undo().ResetEffectsPackage(ResetPackageRequest(1, false, true, ToolsId()));
         },
         {"frame 6", "undo"}},
        {"Reset All returns to the image as opened, as saved",
         [](DocumentFixture& d) {
             // Index -1 asks for Reset All. The document had unsaved changes before it, so the
             // return to the opened pixels flips the saved state.
             d.Undo().ResetEffectsPackage(ResetPackageRequest(-1, false, false, ToolsId()));
         },
         {"frame 7", "undo", "changeToSave"}},
        {"an effect preview",
         [](DocumentFixture& d) {
             // A painter is set before the preview is asked for. The preview gives a single
             // temporary event, with no frame or undo event, since the history does not change.
             d.Drawer().SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), nullptr);
             d.Drawer().PaintEffect(Package(Shift(2)), false);
         },
         {"temporary"}},
        {"a cancel without notice still shows the current frame again instead of the preview",
         [](DocumentFixture& d) { d.Drawer().Cancel(false); },
         {"frame 6"}},
        {"an expensive effect is bracketed by the busy state",
         [](DocumentFixture& d) { d.Drawer().ApplyEffectsSettings(Package(Slow()), {}); },
         {"wait", "done", "frame 0", "undo", "changeToSave"}},
        {"a failing effect reports an error and no step",
         [](DocumentFixture& d) { d.Drawer().ApplyEffectsSettings(Package(Throwing()), {}); },
         {"wait", "throw", "done"}},
        {"return to the image as opened as an undo",
         [](DocumentFixture& d) {
             d.Undo().ResetEffectsPackage(ResetPackageRequest(0, false, true, ToolsId()));
         },
         {"frame 6", "undo", "changeToSave"}},
    };

    // Set before the first step runs; wait and done are expected around the expensive effect even
    // with this at zero.
    GetCounters().slowMilliseconds = 0;
    DocumentFixture f(MakePicture(32, 24));
    EventRecorder recorder;
    f.Document().GetEventRegistration().RegisterCoreEventHandler(&recorder);
    // Registering the drawer listener is what releases the opening events, so the first row has
    // nothing to run. The core listener is registered before it and takes the busy, error and save
    // notices.
    f.Document().GetEventRegistration().RegisterDrawerEventHandler(&recorder);

    std::vector<std::string> expected;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.operation);
        step.run(f);
        expected.insert(expected.end(), step.events.begin(), step.events.end());
        // Delivery is asynchronous, so the comparison has to wait until as many records as
        // expected so far have come in.
        const std::vector<EventRecorder::Record> records = recorder.WaitFor(expected.size());
        std::vector<std::string> got;
        for (std::size_t i = 0; i < records.size(); ++i)
            got.push_back(Describe(records[i]));
        EXPECT_EQ(got, expected);
        // What really arrived becomes the base for the next step, so one wrong event is reported
        // at the step that made it and does not fail each step after it.
        expected = got;
    }

    const std::vector<EventRecorder::Record> records = recorder.WaitFor(expected.size());
    std::set<std::thread::id> threads;
    for (const EventRecorder::Record& record : records)
        threads.insert(record.thread);
    EXPECT_EQ(threads.size(), 1u);
    // One thread in all, and not this one: together the two checks place each delivery on the
    // event thread.
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    const auto thrown = std::find_if(records.begin(), records.end(),
                                     [](const EventRecorder::Record& r) { return r.what == "throw"; });
    ASSERT_NE(thrown, records.end());
    EXPECT_EQ(ErrorCodeOf(thrown->error), EffectOutOfMemory);
    // The failed effect added no step, and the last row moved back to the opened image as an undo,
    // so the position is 0 and the later steps can still be redone.
    EXPECT_EQ(f.Drawer().GetCurrentPosition(), 0);
    EXPECT_TRUE(f.Undo().CanRedo());

    // The recorder is declared after the document and so destroyed before it; it must be
    // unregistered while both exist.
    f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&recorder);
    f.Document().GetEventRegistration().UnregisterCoreEventHandler(&recorder);
}

// Listeners may call the document back from the event thread while the caller keeps changing it: the
// document holds no lock while its events are delivered.
TEST(DocumentEventsTest, ListenersMayCallTheDocumentBackFromTheEventThread)
{
    class Reader : public EventRecorder
    {
    public:
        explicit Reader(IDovizIdedDrawer& drawer) : m_drawer(drawer) {}
        void HandleFrame(const DrawerEventFrame& event) override
        {
            // The picture stays 300 wide, so whatever the sum has above 300 is the step count at
            // that moment. It is read before the event is recorded: once the waiting test sees the
            // record, the entry in reads is already there, and reads has no lock of its own.
            reads.push_back(m_drawer.GetCurrentFrame()->GetFrameInfo()->width + m_drawer.GetStepCount());
            EventRecorder::HandleFrame(event);
        }
        std::vector<std::uint32_t> reads;

    private:
        IDovizIdedDrawer& m_drawer;
    };

    DocumentFixture f(MakePicture(300, 200));
    Reader reader(f.Drawer());
    f.Document().GetEventRegistration().RegisterDrawerEventHandler(&reader);
    constexpr int CHANGES = 20;
    for (int i = 0; i < CHANGES; ++i)
        f.Drawer().ApplyEffectsSettings(Package(Shift(1)), {});
    for (int i = 0; i < CHANGES; ++i)
        f.Undo().Undo();
    // The opening, then each change and each undo with its undo event; the first change and the last undo
    // flip the saved state.
    const std::size_t count = 2 + 4 * CHANGES + 2;
    // With 20 changes this is 2 + 80 + 2 = 84 records.
    EXPECT_EQ(reader.WaitFor(count).size(), count);
    f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&reader);
    // One frame for the opening and one for each of the 20 changes and 20 undos, 41 in all.
    ASSERT_EQ(reader.reads.size(), static_cast<std::size_t>(1 + 2 * CHANGES));
    for (std::uint32_t read : reader.reads) {
        // The caller may be ahead of the delivery, so the exact count at each frame is not fixed;
        // it can only lie between 0 and 20 steps.
        EXPECT_GE(read, 300u);
        EXPECT_LE(read, 300u + CHANGES);
    }
}

// The event thread delivers in the order of posting; a delivery the caller must see runs on the caller's
// thread once everything posted before it has gone out; a failing delivery does not stop the thread.
TEST(DocumentEventsTest, DispatcherKeepsOrderAndDeliversNowAfterWhatWasQueued)
{
    // Declared outside the inner block because the dispatcher still delivers into them while it is
    // being destroyed.
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::mutex mutex;
    // Runs on the event thread for posted work and on the test's thread for DeliverNow, hence the
    // mutex.
    const auto note = [&](int value) {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(value);
        threads.push_back(std::this_thread::get_id());
    };
    {
        EventDispatcher dispatcher;
        for (int i = 0; i < 100; ++i) {
            // The throwing delivery goes between 49 and 50 and notes no number, so the expected
            // order has no gap if the thread carries on after it.
            if (i == 50)
                dispatcher.Post([] { throw std::runtime_error("a failing listener"); });
            dispatcher.Post([&, i] {
                // Holds up the first delivery so that work is still queued when DeliverNow is
                // called; otherwise the queue might already be empty and its waiting would go
                // untested.
                if (i == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                note(i);
            });
        }
        dispatcher.DeliverNow([&] { note(100); });
        // Read without the mutex: everything posted has been delivered by now, so no other thread
        // is writing.
        EXPECT_EQ(threads.back(), std::this_thread::get_id());
        // Nothing waits for this one; it arrives only because the end of the block lets the queue
        // empty first.
        dispatcher.Post([&] { note(101); });
    }
    std::vector<int> expected(102);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    EXPECT_NE(threads.front(), std::this_thread::get_id());
    // Entry 99 is the last number of the loop, delivered well after the failure at 50, and it
    // comes from the same thread as the first.
    EXPECT_EQ(threads.front(), threads[99]);
}

std::vector<std::string> Described(const std::vector<EventRecorder::Record>& records)
{
    std::vector<std::string> described;
    for (const EventRecorder::Record& record : records)
        described.push_back(Describe(record));
    return described;
}

// The opened document is announced once, to the first drawer listener (a null one is no listener); the
// events posted after go to every listener registered.
TEST(DocumentEventsTest, TheOpenedDocumentIsAnnouncedOnceToTheFirstDrawerListener)
{
    EventRecorder first;
    EventRecorder second;
    DocumentEvents events;
    // A null listener must not use up the one announcement, which is still due to first.
    events.RegisterDrawerEventHandler(nullptr);
    events.RegisterDrawerEventHandler(&first);
    // Sends the opening out while first is the only listener, so that the timing of the event
    // thread cannot decide whether second sees it.
    events.Flush();
    events.RegisterDrawerEventHandler(&second);
    // One posted frame makes two records, the frame and its undo event, so these three posts give
    // four records to each listener.
    events.PostFrame(IDrawerEventHandler::FrameUndo);
    events.PostToolIdChange(IToolsId::Crop);
    events.PostChangeToSave();
    events.Flush();
    EXPECT_EQ(Described(first.WaitFor(6)),
              (std::vector<std::string>{"frame 7", "undo", "frame 3", "undo", "tool 4", "changeToSave"}));
    EXPECT_EQ(Described(second.WaitFor(4)),
              (std::vector<std::string>{"frame 3", "undo", "tool 4", "changeToSave"}));
    events.UnregisterDrawerEventHandler(&second);
    events.UnregisterDrawerEventHandler(&first);
}

// The error being handled goes out as a throw event: a shortage of memory of either kind as
// NotEnoughMemory, any other error as it was thrown.
TEST(DocumentEventsTest, TheErrorBeingHandledGoesOutWithItsCode)
{
    struct Case
    {
        const char* error;
        std::function<void()> raise;
        int code;
    };
    const std::vector<Case> cases = {
        {"allocation failure", [] { throw std::bad_alloc(); }, NotEnoughMemory},
        {"frame memory", [] { BOOST_THROW_EXCEPTION(Core::MemoryException("frame", 64)); }, NotEnoughMemory},
        {"document error",
         [] {
             BOOST_THROW_EXCEPTION(DovizIdedException("unreadable") << TagDovizIdedErrorCode(OpenFileError));
         },
         OpenFileError},
        {"other error", [] { throw std::runtime_error("other"); }, 0},
    };
    EventRecorder recorder;
    DocumentEvents events;
    // No drawer listener is registered, so no opening events mix in and the records match the
    // cases one to one.
    events.RegisterCoreEventHandler(&recorder);
    for (const Case& c : cases) {
        try {
            c.raise();
        } catch (...) {
            // Has to be called inside the catch block, since it takes no argument and works on the
            // exception being handled there.
            events.PostCurrentError();
        }
    }
    const std::vector<EventRecorder::Record> records = recorder.WaitFor(cases.size());
    ASSERT_EQ(records.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].error);
        EXPECT_EQ(records[i].what, "throw");
        EXPECT_EQ(ErrorCodeOf(records[i].error), cases[i].code);
    }
    // The last case carries no error code, so its type is checked too: it comes out as the
    // runtime_error that was thrown.
    EXPECT_THROW(boost::rethrow_exception(records.back().error), std::runtime_error);
    events.UnregisterCoreEventHandler(&recorder);
}

// An error the caller must see arrives on the caller's thread after everything queued before it; what is
// still queued when the events end is delivered to the listeners before they go.
TEST(DocumentEventsTest, QueuedEventsGoOutBeforeAnUrgentErrorAndBeforeTheEventsEnd)
{
    // Outlives the block below, because the events are still delivering to it as they end; it
    // stays registered until then.
    EventRecorder recorder;
    {
        DocumentEvents events;
        events.RegisterCoreEventHandler(&recorder);
        events.RegisterDrawerEventHandler(&recorder);
        events.PostWait(true);
        for (std::int32_t kind = 0; kind < 20; ++kind)
            events.PostFrame(kind);
        events.ThrowNow(boost::copy_exception(std::runtime_error("save failed")));
        events.PostSaved(ICoreEventHandler::SavedEvent());
        events.PostWait(false);
    }
    // Two opening records, wait and done, two for each of the 20 frames, then the error and the
    // saved notice: 46.
    const std::vector<EventRecorder::Record> records = recorder.WaitFor(2 + 2 + 40 + 2);
    ASSERT_EQ(records.size(), 46u);
    EXPECT_EQ(Describe(records[0]), "frame 7");
    EXPECT_EQ(records[2].what, "wait");
    // Records 0 and 1 are the opening and 2 is the wait, so frame k stands at 3 + 2k with its undo
    // event behind it. Frame 19 is at 41 and its undo at 42, which puts the urgent error at 43.
    for (std::int32_t kind = 0; kind < 20; ++kind)
        EXPECT_EQ(Describe(records[3 + 2 * kind]), "frame " + std::to_string(kind));
    EXPECT_EQ(records[43].what, "throw");
    EXPECT_EQ(records[43].thread, std::this_thread::get_id());
    EXPECT_EQ(records[44].what, "saved");
    EXPECT_EQ(records[45].what, "done");
    // Even what is delivered as the events end goes out on their own thread, not on the one that
    // ends them.
    EXPECT_NE(records[45].thread, std::this_thread::get_id());
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
