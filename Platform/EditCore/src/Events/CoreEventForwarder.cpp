/*
 * Passes core events on to each registered handler, one method per kind of event.
 */
#include <EditCore/Events/CoreEventForwarder.h>

namespace Zelbor {
namespace DovizIded {

CoreEventForwarder::CoreEventForwarder() = default;

CoreEventForwarder::~CoreEventForwarder() = default;

void CoreEventForwarder::Throw(const ThrowEvent& event)
{
    // Handlers see this copy, not the caller's object. The lambda holds it by reference, so it
    // must run before this method returns.
    const ThrowEvent copy = event;
    PerformForEachEventHandler([&copy](ICoreEventHandler* handler) { handler->Throw(copy); });
}

void CoreEventForwarder::Wait(bool busy)
{
    PerformForEachEventHandler([busy](ICoreEventHandler* handler) { handler->Wait(busy); });
}

void CoreEventForwarder::Saved(const SavedEvent& event)
{
    const SavedEvent copy = event;
    PerformForEachEventHandler([&copy](ICoreEventHandler* handler) { handler->Saved(copy); });
}

}  // namespace DovizIded
}  // namespace Zelbor
