#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Events/IDrawerEventHandler.h>

#include <BaseRuntime/Events/EventHandlerList.h>

namespace Zelbor {
namespace DovizIded {

// A drawer-event listener that is itself a list of drawer-event listeners: every event it receives is
// copied (frames referenced, the shape record cloned) and passed on, synchronously and in registration
// order, to every listener registered on it. The delivery rules are those of the list, as for
// CoreEventForwarder.
class EDITCORE_EXPORT DrawerEventForwarder : public virtual Core::EventHandlerList<IDrawerEventHandler>,
                                             public virtual IDrawerEventHandler
{
public:
    DrawerEventForwarder();
    ~DrawerEventForwarder() override;

    void HandleUndo(const DrawerEventUndo& event) override;
    void HandleFrame(const DrawerEventFrame& event) override;
    void HandleChangeToSave(const DrawerEventChangeToSave& event) override;
    void HandleFrameTemporary(const DrawerEventFrameTemporary& event) override;
    void HandleForeground(const DrawerEventForeground& event) override;
    void HandleToolIdChange(const DrawerEventToolIdChange& event) override;
    void HandleChangeShapeItem(const DrawerEventShapeItem& event) override;

private:
    // Passes a copy of event to member of every listener.
    template <class Event>
    void Forward(void (IDrawerEventHandler::*member)(const Event&), const Event& event)
    {
        const Event copy = event;
        PerformForEachEventHandler(
            [&copy, member](IDrawerEventHandler* handler) { (handler->*member)(copy); });
    }
};

}  // namespace DovizIded
}  // namespace Zelbor
