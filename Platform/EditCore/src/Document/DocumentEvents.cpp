/*
 * Turns calls from the document into event objects and queues them for its core and drawer
 * listeners. Each Post method fills in its event at once and captures a copy, so the delivery does
 * not depend on the caller's variables when it runs later on the event thread. Drawer events go
 * through Post, which supplies the listener list; core events are queued on m_events directly.
 * ThrowNow is the exception: it drains the queue and then calls the listeners on the calling
 * thread.
 */
#include "Document/DocumentEvents.h"

#include <EditCore/Exceptions/DovizIdedException.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <glog/logging.h>

#include <new>

namespace Zelbor {
namespace DovizIded {
namespace {

// Makes an event that carries its place of origin. The file can be filled in here because the
// callers are in this same source file; the function and line have to be passed in.
template <class Event>
Event Stamped(const char* function, int line)
{
    Event event;
    event.file = __FILE__;
    event.function = function;
    event.line = line;
    return event;
}

// A macro because __func__ and __LINE__ must expand where the event is made; within Stamped they
// would name Stamped itself.
#define ZELBOR_DRAWER_EVENT(Type) Stamped<IDrawerEventHandler::Type>(__func__, __LINE__)

// The current exception as the document reports it: memory shortages as NotEnoughMemory.
boost::exception_ptr CurrentError()
{
    try {
        // Rethrows the exception being handled so that the handlers below can sort it by type.
        // With no exception in flight this ends the process through std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        return boost::copy_exception(DovizIdedException("Not enough memory")
                                     << TagDovizIdedErrorCode(NotEnoughMemory)
                                     << TagCallStack(CaptureCallStack()));
    } catch (const Core::MemoryException& e) {
        DovizIdedException error("Not enough memory");
        error << TagDovizIdedErrorCode(NotEnoughMemory) << TagCallStack(CaptureCallStack());
        return boost::copy_exception(error);
    } catch (...) {
        return boost::current_exception();
    }
}

}  // namespace

DocumentEvents::DocumentEvents() = default;

DocumentEvents::~DocumentEvents() = default;

void DocumentEvents::RegisterCoreEventHandler(ICoreEventHandler* handler)
{
    m_coreEvents.RegisterEventHandler(handler);
}

void DocumentEvents::UnregisterCoreEventHandler(ICoreEventHandler* handler)
{
    m_coreEvents.UnregisterEventHandler(handler);
}

void DocumentEvents::RegisterDrawerEventHandler(IDrawerEventHandler* handler)
{
    if (handler == nullptr)
        return;
    m_drawerEvents.RegisterEventHandler(handler);
    // The flag is set once and not reset when listeners leave, so later registrations queue no
    // opening events. A null handler has returned above and does not use it up. The handler is
    // registered before the events are queued, so it is in the list when they go out.
    if (!m_openAnnounced) {
        m_openAnnounced = true;
        const auto frame = [](std::int32_t kind) {
            IDrawerEventHandler::DrawerEventFrame event = ZELBOR_DRAWER_EVENT(DrawerEventFrame);
            event.kind = kind;
            return event;
        };
        const IDrawerEventHandler::DrawerEventFrame opened = frame(IDrawerEventHandler::FrameRefresh);
        const IDrawerEventHandler::DrawerEventUndo undo = ZELBOR_DRAWER_EVENT(DrawerEventUndo);
        Post([opened](IDrawerEventHandler& handlers) { handlers.HandleFrame(opened); });
        Post([undo](IDrawerEventHandler& handlers) { handlers.HandleUndo(undo); });
    }
}

void DocumentEvents::UnregisterDrawerEventHandler(IDrawerEventHandler* handler)
{
    m_drawerEvents.UnregisterEventHandler(handler);
}

void DocumentEvents::Post(const std::function<void(IDrawerEventHandler&)>& delivery)
{
    // The delivery is copied because it outlives this call; the listener list is handed over only
    // when it runs.
    m_events.Post([this, delivery] { delivery(m_drawerEvents); });
}

void DocumentEvents::Flush()
{
    m_events.Flush();
}

void DocumentEvents::PostWait(bool busy)
{
    m_events.Post([this, busy] { m_coreEvents.Wait(busy); });
}

void DocumentEvents::PostFrame(std::int32_t kind)
{
    IDrawerEventHandler::DrawerEventFrame frame = ZELBOR_DRAWER_EVENT(DrawerEventFrame);
    frame.kind = kind;
    const IDrawerEventHandler::DrawerEventUndo undo = ZELBOR_DRAWER_EVENT(DrawerEventUndo);
    // These are two deliveries rather than one, so a listener that throws on the frame event does
    // not cost the others the undo event that follows.
    Post([frame](IDrawerEventHandler& handlers) { handlers.HandleFrame(frame); });
    Post([undo](IDrawerEventHandler& handlers) { handlers.HandleUndo(undo); });
}

void DocumentEvents::PostChangeToSave()
{
    const IDrawerEventHandler::DrawerEventChangeToSave change = ZELBOR_DRAWER_EVENT(DrawerEventChangeToSave);
    Post([change](IDrawerEventHandler& handlers) { handlers.HandleChangeToSave(change); });
}

void DocumentEvents::PostToolIdChange(IToolsId::Value tool)
{
    IDrawerEventHandler::DrawerEventToolIdChange change = ZELBOR_DRAWER_EVENT(DrawerEventToolIdChange);
    change.toolId = tool;
    Post([change](IDrawerEventHandler& handlers) { handlers.HandleToolIdChange(change); });
}

void DocumentEvents::PostThrow(const boost::exception_ptr& error, const std::string& eventName)
{
    // Logged at the time of the call, so the log entry can come before events that are still
    // queued.
    LOG(WARNING) << "Document error: " << DescribeException(error);
    const ICoreEventHandler::ThrowEvent event(error, eventName, {});
    m_events.Post([this, event] { m_coreEvents.Throw(event); });
}

void DocumentEvents::PostSaved(const ICoreEventHandler::SavedEvent& event)
{
    m_events.Post([this, event] { m_coreEvents.Saved(event); });
}

void DocumentEvents::ThrowNow(const boost::exception_ptr& error, const std::string& eventName)
{
    LOG(WARNING) << "Document error: " << DescribeException(error);
    const ICoreEventHandler::ThrowEvent event(error, eventName, {});
    // Capturing the event by reference is enough here, since DeliverNow runs the callback before
    // it returns. The callback is also outside the event loop's catch blocks: an exception that
    // leaves it reaches the caller of ThrowNow.
    m_events.DeliverNow([this, &event] { m_coreEvents.Throw(event); });
}

void DocumentEvents::PostCurrentError()
{
    PostThrow(CurrentError());
}

}  // namespace DovizIded
}  // namespace Zelbor
