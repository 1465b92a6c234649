#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Events/ICoreEventHandler.h>

#include <BaseRuntime/Events/EventHandlerList.h>

namespace Zelbor {
namespace DovizIded {

// A core-event listener that is itself a list of core-event listeners: every event it receives is copied
// and passed on, synchronously and in registration order, to every listener registered on it (the
// document registers itself with its drawer and passes the events on to its own listeners). The delivery
// rules are those of the list: a listener that throws ends the delivery and the exception reaches the
// caller; a listener unregistered from another thread during a delivery is not called after
// UnregisterEventHandler has returned.
class EDITCORE_EXPORT CoreEventForwarder : public virtual Core::EventHandlerList<ICoreEventHandler>,
                                           public virtual ICoreEventHandler
{
public:
    CoreEventForwarder();
    ~CoreEventForwarder() override;

    void Throw(const ThrowEvent& event) override;
    void Wait(bool busy) override;
    void Saved(const SavedEvent& event) override;
};

}  // namespace DovizIded
}  // namespace Zelbor
