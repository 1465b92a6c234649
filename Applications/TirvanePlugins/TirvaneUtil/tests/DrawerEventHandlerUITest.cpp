/*
 * Checks that drawer events sent by a core thread are queued and run as hooks on the interface
 * thread. A DrawerEventForwarder passes each event to its registered listeners, and a
 * RecordingListener writes down the hook, its values and the thread it ran on. The hooks run when
 * the interface thread processes its events, so the tests join or watch the sender first and then
 * wait. Each listener is unregistered before it is destroyed, and the tests check that events
 * still queued for it do not reach it.
 */
#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <EditCore/Events/DrawerEventForwarder.h>

#include <ImageQt/Images/ImageUtils.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using DovizIded::IDrawerEventHandler;

using Testing::WaitFor;

// Records every hook it gets, with the thread it ran on.
class RecordingListener : public DrawerEventHandlerUI
{
public:
    // Without a log the listener writes to its own. A log and counter from outside outlive the
    // listener, so a test can still read them after destroying it.
    explicit RecordingListener(std::vector<std::string>* log = nullptr, std::atomic<int>* calls = nullptr)
        : m_log(log ? log : &m_ownLog), m_calls(calls)
    {
    }

    std::vector<std::string>& Log() { return *m_log; }
    bool AllOnInterfaceThread() const { return m_allOnInterfaceThread; }
    int TemporaryWidth() const { return m_temporaryWidth; }

protected:
    void HandleUndoInternal(const DrawerEventUndo& event) override { Record("undo " + event.function); }
    void HandleFrameInternal(const DrawerEventFrame& event) override
    {
        Record("frame " + std::to_string(event.kind));
    }
    void HandleChangeToSaveInternal(const DrawerEventChangeToSave&) override { Record("change"); }
    void HandleFrameTemporaryInternal(const DrawerEventFrameTemporary& event) override
    {
        // The width identifies the frame, and -1 marks an event that arrived without one.
        m_temporaryWidth = event.frame ? static_cast<int>(event.frame->GetFrameInfo()->width) : -1;
        Record("temporary");
    }
    void HandleForegroundInternal(const DrawerEventForeground&) override { Record("foreground"); }
    void HandleToolIdChangeInternal(const DrawerEventToolIdChange& event) override
    {
        Record("tool " + std::to_string(event.toolId));
    }
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override
    {
        Record("shape " + std::to_string(event.changeKind));
    }

private:
    void Record(const std::string& entry)
    {
        // Once a hook has run on another thread the flag stays false, so a single check at the end
        // covers all the entries.
        m_allOnInterfaceThread =
            m_allOnInterfaceThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        m_log->push_back(entry);
        if (m_calls)
            ++*m_calls;
    }

    std::vector<std::string> m_ownLog;
    std::vector<std::string>* m_log;
    std::atomic<int>* m_calls;
    bool m_allOnInterfaceThread = true;
    int m_temporaryWidth = 0;
};

// The height is fixed at 4; the width is the mark by which a test recognises its frame.
SP<Proc::IDataVideo> SmallFrame(int width)
{
    QImage image(width, 4, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return Util::ImageUtils::ImageToFrame(image);
}

// Events the core sends on its own thread reach every hook on the interface thread, in the order they
// were sent, with their values; a temporary frame the core lets go of stays alive until its hook has run.
TEST(DrawerEventHandlerUITest, EventsFromACoreThreadRunTheHooksOnTheInterfaceThreadInOrder)
{
    DovizIded::DrawerEventForwarder forwarder;
    RecordingListener listener;
    forwarder.RegisterEventHandler(&listener);

    std::thread core([&forwarder] {
        IDrawerEventHandler::DrawerEventUndo undo;
        undo.function = "Undo";
        forwarder.HandleUndo(undo);
        IDrawerEventHandler::DrawerEventFrame frame;
        frame.kind = 7;
        forwarder.HandleFrame(frame);
        forwarder.HandleChangeToSave({});
        IDrawerEventHandler::DrawerEventFrameTemporary temporary;
        temporary.frame = SmallFrame(33);
        forwarder.HandleFrameTemporary(temporary);
        // Drops the sender's reference while the event is still waiting, so the frame has to be
        // kept alive by the queued event until the hook reads its width of 33.
        temporary.frame = nullptr;
        forwarder.HandleForeground({});
        IDrawerEventHandler::DrawerEventToolIdChange tool;
        tool.toolId = 12;
        forwarder.HandleToolIdChange(tool);
        IDrawerEventHandler::DrawerEventShapeItem shape;
        shape.changeKind = 5;
        forwarder.HandleChangeShapeItem(shape);
    });
    core.join();
    // All seven events have been sent by now, yet no hook has run, because this thread has not
    // processed its events since.
    EXPECT_TRUE(listener.Log().empty());

    ASSERT_TRUE(WaitFor([&] { return listener.Log().size() == 7; }));
    // Every entry carries the value set by the sender, so a mixed up order or a lost field shows
    // in this one comparison.
    EXPECT_EQ(listener.Log(), (std::vector<std::string>{"undo Undo", "frame 7", "change", "temporary",
                                                        "foreground", "tool 12", "shape 5"}));
    EXPECT_TRUE(listener.AllOnInterfaceThread());
    EXPECT_EQ(listener.TemporaryWidth(), 33);
    forwarder.UnregisterEventHandler(&listener);
}

// A listener destroyed while its events wait for the interface thread never gets them; the others do.
TEST(DrawerEventHandlerUITest, ListenerDestroyedBeforeItsEventsRunIsNeverCalled)
{
    DovizIded::DrawerEventForwarder forwarder;
    std::vector<std::string> goneLog;
    std::atomic<int> goneCalls{0};
    auto gone = std::make_unique<RecordingListener>(&goneLog, &goneCalls);
    RecordingListener staying;
    forwarder.RegisterEventHandler(gone.get());
    forwarder.RegisterEventHandler(&staying);

    std::thread core([&forwarder] { forwarder.HandleChangeToSave({}); });
    // After the join the event has been sent to both listeners but run by neither, which is the
    // moment at which one of them is destroyed.
    core.join();
    forwarder.UnregisterEventHandler(gone.get());
    gone.reset();

    // The surviving listener's entry proves that the queue was worked through; the extra pass
    // below gives a leftover call the chance to show itself.
    ASSERT_TRUE(WaitFor([&] { return staying.Log().size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(goneCalls.load(), 0);
    forwarder.UnregisterEventHandler(&staying);
}

// Listeners that come and go on the interface thread, unregistering before they are destroyed, while a
// core thread keeps sending: none is called once it is gone, and the list stays usable.
TEST(DrawerEventHandlerUITest, ListenersComingAndGoingWhileTheCoreSends)
{
    DovizIded::DrawerEventForwarder forwarder;
    std::atomic<bool> sending{true};
    std::atomic<int> deadCalls{0};
    std::thread core([&] {
        IDrawerEventHandler::DrawerEventFrameTemporary temporary;
        // One frame is made up front and sent repeatedly, so the loop loads the event path and not
        // the image conversion.
        temporary.frame = SmallFrame(8);
        while (sending) {
            forwarder.HandleFrameTemporary(temporary);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });

    std::vector<std::string> sink;
    std::atomic<int> calls{0};
    for (int round = 0; round < 200; ++round) {
        auto listener = std::make_unique<RecordingListener>(&sink, &calls);
        // The counter runs on across all rounds, so each round compares with its own starting
        // value.
        const int atStart = calls.load();
        forwarder.RegisterEventHandler(listener.get());
        // Waiting for a first call ensures that the listener is taken away in the middle of
        // traffic, with further events possibly queued.
        ASSERT_TRUE(WaitFor([&] { return calls.load() > atStart; }));
        forwarder.UnregisterEventHandler(listener.get());
        // Hooks run on this thread and no other listener is registered, so any rise after this
        // reading would come from the listener being destroyed.
        const int before = calls.load();
        listener.reset();
        QCoreApplication::processEvents();
        deadCalls += calls.load() - before;
    }
    sending = false;
    core.join();
    EXPECT_EQ(deadCalls.load(), 0);

    // The sender has stopped, so exactly one entry is expected. This event is sent from the
    // interface thread and shows that registering still works after 200 rounds.
    RecordingListener last;
    forwarder.RegisterEventHandler(&last);
    forwarder.HandleChangeToSave({});
    ASSERT_TRUE(WaitFor([&] { return last.Log().size() == 1; }));
    forwarder.UnregisterEventHandler(&last);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
