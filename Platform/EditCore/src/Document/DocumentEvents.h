#pragma once

#include "Dispatch/EventDispatcher.h"

#include <EditCore/EditCoreExport.h>
#include <EditCore/Events/CoreEventForwarder.h>
#include <EditCore/Events/DrawerEventForwarder.h>
#include <EditCore/Tools/IToolsId.h>

#include <boost/exception_ptr.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace Zelbor {
namespace DovizIded {

// The events of a document: its core and drawer listeners and the event thread their events go out on.
// Events are queued in the order posted and delivered on the event thread (EventDispatcher); what is
// still queued when this ends is delivered first.
//
// The document posts under its lock; the listeners are called without it.
class EDITCORE_EXPORT DocumentEvents
{
public:
    DocumentEvents();
    ~DocumentEvents();
    DocumentEvents(const DocumentEvents&) = delete;
    DocumentEvents& operator=(const DocumentEvents&) = delete;

    // IDovizIdedEventRegistration. The first drawer listener registered (null ones are ignored) is sent
    // the opened document: a frame event of kind FrameRefresh and an undo event. Drawer listeners are
    // registered with the document's lock held.
    void RegisterCoreEventHandler(ICoreEventHandler* handler);
    void UnregisterCoreEventHandler(ICoreEventHandler* handler);
    void RegisterDrawerEventHandler(IDrawerEventHandler* handler);
    void UnregisterDrawerEventHandler(IDrawerEventHandler* handler);

    // A delivery to the drawer listeners, and the busy state to the core listeners.
    void Post(const std::function<void(IDrawerEventHandler&)>& delivery);
    void PostWait(bool busy);
    // A frame event of the given kind followed by an undo event.
    void PostFrame(std::int32_t kind);
    void PostChangeToSave();
    void PostToolIdChange(IToolsId::Value tool);
    // An error as a throw event (logged as well); the exception being handled (only inside a catch
    // block), a memory shortage as NotEnoughMemory.
    void PostThrow(const boost::exception_ptr& error, const std::string& eventName = std::string());
    void PostCurrentError();
    void PostSaved(const ICoreEventHandler::SavedEvent& event);
    // An error delivered on the calling thread once the events queued before have gone out.
    void ThrowNow(const boost::exception_ptr& error, const std::string& eventName = std::string());
    // Waits until every event queued before has been delivered (at once on the event thread).
    void Flush();

private:
    // The listener lists outlive the dispatcher, which delivers what is queued when it ends.
    CoreEventForwarder m_coreEvents;
    DrawerEventForwarder m_drawerEvents;
    bool m_openAnnounced = false;
    EventDispatcher m_events;
};

}  // namespace DovizIded
}  // namespace Zelbor
