#pragma once

// What the shape tests share: a recorder that keeps the shape, frame, foreground and throw events with their
// contents, and records to store.

#include "DocumentTestSupport.h"

#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Shapes/TextInfo.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace Testing {

// Records the events of a document with what they carry. Register it before the document is made and
// declare it before the fixture, so that it outlives the deliveries the document makes when it ends.
class ShapeEventRecorder : public ICoreEventHandler, public IDrawerEventHandler
{
public:
    struct Event
    {
        std::string what;
        // The frame kind, the shape change kind, or the error code of a throw.
        std::int32_t code = 0;
        ShapeInfo shape;
        SP<Proc::IDataVideo> frame;
    };

    void Throw(const ThrowEvent& event) override { Add({"throw", ErrorCodeOf(event.exception), {}, {}}); }
    void Wait(bool) override {}
    void Saved(const SavedEvent&) override {}
    void HandleUndo(const DrawerEventUndo&) override {}
    void HandleFrame(const DrawerEventFrame& event) override { Add({"frame", event.kind, {}, {}}); }
    void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
    void HandleFrameTemporary(const DrawerEventFrameTemporary&) override {}
    void HandleForeground(const DrawerEventForeground& event) override
    {
        Add({"foreground", 0, {}, event.frame});
    }
    void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
    void HandleChangeShapeItem(const DrawerEventShapeItem& event) override
    {
        Add({"shape", event.changeKind, event.shapeInfo, {}});
    }

    // The number of events so far; marks where the events of the next operation begin.
    std::size_t Mark()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.size();
    }

    // Waits until count events of the kind have arrived after mark (a test failure after a minute) and
    // returns the events of that kind after mark.
    std::vector<Event> Since(std::size_t mark, std::size_t count, const std::string& what)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto of = [&] {
            std::vector<Event> found;
            for (std::size_t i = mark; i < m_events.size(); ++i) {
                if (m_events[i].what == what)
                    found.push_back(m_events[i]);
            }
            return found;
        };
        const bool arrived =
            m_arrived.wait_for(lock, std::chrono::minutes(1), [&] { return of().size() >= count; });
        EXPECT_TRUE(arrived) << "only " << of().size() << " of " << count << " " << what << " events arrived";
        return of();
    }

    std::vector<Event> All()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    void Add(const Event& event)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(event);
        }
        m_arrived.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Event> m_events;
};

// A document whose events go to a recorder.
class RecordedDocument
{
public:
    explicit RecordedDocument(const SP<Proc::IDataVideo>& picture) : fixture(picture)
    {
        fixture.Document().GetEventRegistration().RegisterCoreEventHandler(&events);
        fixture.Document().GetEventRegistration().RegisterDrawerEventHandler(&events);
        // The opening announcement.
        events.Since(0, 1, "frame");
    }

    IDovizIdedDrawer& Drawer() { return fixture.Drawer(); }
    IDovizIdedUndoBase& Undo() { return fixture.Undo(); }

    ShapeEventRecorder events;
    DocumentFixture fixture;
};

// A text record of the text tool at a place.
inline ShapeInfo Text(double x, double y, const std::string& text = "text")
{
    TextInfo record(IToolsId::Text);
    record.position.x = x;
    record.position.y = y;
    record.RenderingSettings().text = text;
    return ShapeInfo(record);
}

// A copy of a record with changes made to it.
template <class Change>
ShapeInfo Changed(const ShapeInfo& shape, Change change)
{
    ShapeInfo copy = shape.Clone();
    change(*copy);
    return copy;
}

}  // namespace Testing
}  // namespace DovizIded
}  // namespace Zelbor
