#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Workspace/EventHandlerUI.h>

#include <EditCore/Events/IDrawerEventHandler.h>

namespace Zelbor {
namespace Tirvane {

// Base of interface objects that listen to a document's drawer events. Each event arrives on the core's
// thread, is copied (a frame by reference, so it stays alive until the hook has run) and is handed to the
// interface thread, where the hook of the same name ending in Internal runs with the copy. A listener
// overrides the hooks it needs; the others do nothing.
//
// Registering with a document and unregistering (at the latest in the listener's destructor) is the
// listener's business; once unregistered, no further event reaches it, and events still waiting for the
// interface thread are dropped with the object.
//
// The handlers are final: a listener's own function of the same name and argument would take the event
// on the core's thread instead of the hook on the interface thread.
class TIRVANEUTIL_EXPORT DrawerEventHandlerUI : public virtual EventHandlerUI<DovizIded::IDrawerEventHandler>
{
public:
    DrawerEventHandlerUI();
    ~DrawerEventHandlerUI() override;

    void HandleUndo(const DrawerEventUndo& event) final;
    void HandleFrame(const DrawerEventFrame& event) final;
    void HandleChangeToSave(const DrawerEventChangeToSave& event) final;
    void HandleFrameTemporary(const DrawerEventFrameTemporary& event) final;
    void HandleForeground(const DrawerEventForeground& event) final;
    void HandleToolIdChange(const DrawerEventToolIdChange& event) final;
    void HandleChangeShapeItem(const DrawerEventShapeItem& event) final;

protected:
    virtual void HandleUndoInternal(const DrawerEventUndo& event);
    virtual void HandleFrameInternal(const DrawerEventFrame& event);
    virtual void HandleChangeToSaveInternal(const DrawerEventChangeToSave& event);
    virtual void HandleFrameTemporaryInternal(const DrawerEventFrameTemporary& event);
    virtual void HandleForegroundInternal(const DrawerEventForeground& event);
    virtual void HandleToolIdChangeInternal(const DrawerEventToolIdChange& event);
    virtual void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event);

private:
    // Posts hook(copy of event) to the interface thread.
    template <class Event>
    void Repost(void (DrawerEventHandlerUI::*hook)(const Event&), const Event& event)
    {
        Post([this, hook, copy = event]() { (this->*hook)(copy); });
    }
};

}  // namespace Tirvane
}  // namespace Zelbor
