/*
 * Relays drawer events to the registered handlers. Each method names the matching
 * IDrawerEventHandler member and leaves the delivery to Forward, so a new kind of event needs a
 * method here with the right member pointer. Shape item events are the exception: their shape info
 * is cloned before they go out.
 */
#include <EditCore/Events/DrawerEventForwarder.h>

namespace Zelbor {
namespace DovizIded {

DrawerEventForwarder::DrawerEventForwarder() = default;

DrawerEventForwarder::~DrawerEventForwarder() = default;

void DrawerEventForwarder::HandleUndo(const DrawerEventUndo& event)
{
    Forward(&IDrawerEventHandler::HandleUndo, event);
}

void DrawerEventForwarder::HandleFrame(const DrawerEventFrame& event)
{
    Forward(&IDrawerEventHandler::HandleFrame, event);
}

void DrawerEventForwarder::HandleChangeToSave(const DrawerEventChangeToSave& event)
{
    Forward(&IDrawerEventHandler::HandleChangeToSave, event);
}

void DrawerEventForwarder::HandleFrameTemporary(const DrawerEventFrameTemporary& event)
{
    Forward(&IDrawerEventHandler::HandleFrameTemporary, event);
}

void DrawerEventForwarder::HandleForeground(const DrawerEventForeground& event)
{
    Forward(&IDrawerEventHandler::HandleForeground, event);
}

void DrawerEventForwarder::HandleToolIdChange(const DrawerEventToolIdChange& event)
{
    Forward(&IDrawerEventHandler::HandleToolIdChange, event);
}

void DrawerEventForwarder::HandleChangeShapeItem(const DrawerEventShapeItem& event)
{
    // The listeners get a record of their own, not the one the drawer keeps.
    DrawerEventShapeItem copy = event;
    // The clone replaces the shape info that the plain copy took over. It is made once per event,
    // not once per listener.
    copy.shapeInfo = event.shapeInfo.Clone();
    Forward(&IDrawerEventHandler::HandleChangeShapeItem, copy);
}

}  // namespace DovizIded
}  // namespace Zelbor
