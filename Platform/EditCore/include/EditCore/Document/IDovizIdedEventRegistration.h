#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Events/IDrawerEventHandler.h>

namespace Zelbor {
namespace DovizIded {

// Where listeners sign up for the document's events. Every event goes out on the document's event
// thread, in the order the document raised it; a listener is held once, null is ignored, and after an
// unregistration has returned the listener is not called again (an unregistration waits for a delivery
// to it that is under way).
//
// The first drawer listener to arrive is told of the opening: a frame event of kind FrameRefresh and an
// undo event.
class EDITCORE_EXPORT IDovizIdedEventRegistration
{
public:
    virtual void RegisterCoreEventHandler(ICoreEventHandler* handler) = 0;
    virtual void UnregisterCoreEventHandler(ICoreEventHandler* handler) = 0;
    virtual void RegisterDrawerEventHandler(IDrawerEventHandler* handler) = 0;
    virtual void UnregisterDrawerEventHandler(IDrawerEventHandler* handler) = 0;

    virtual ~IDovizIdedEventRegistration();
};

}  // namespace DovizIded
}  // namespace Zelbor
