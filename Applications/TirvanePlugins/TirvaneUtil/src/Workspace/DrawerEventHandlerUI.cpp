/*
 * Passes each drawer event to Repost together with the Internal method that is to receive it, so
 * the public handlers do no work themselves. How and when that method is called is up to Repost.
 * The Internal methods have empty bodies here, so an event that reaches one of them ends without
 * effect.
 */
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

namespace Zelbor {
namespace Tirvane {

DrawerEventHandlerUI::DrawerEventHandlerUI() = default;
DrawerEventHandlerUI::~DrawerEventHandlerUI() = default;

// The handler and its Internal partner take the same event type. A new kind of event needs both: a
// handler that calls Repost and a method for it to name.
void DrawerEventHandlerUI::HandleUndo(const DrawerEventUndo& event)
{
    Repost(&DrawerEventHandlerUI::HandleUndoInternal, event);
}

void DrawerEventHandlerUI::HandleFrame(const DrawerEventFrame& event)
{
    Repost(&DrawerEventHandlerUI::HandleFrameInternal, event);
}

void DrawerEventHandlerUI::HandleChangeToSave(const DrawerEventChangeToSave& event)
{
    Repost(&DrawerEventHandlerUI::HandleChangeToSaveInternal, event);
}

void DrawerEventHandlerUI::HandleFrameTemporary(const DrawerEventFrameTemporary& event)
{
    Repost(&DrawerEventHandlerUI::HandleFrameTemporaryInternal, event);
}

void DrawerEventHandlerUI::HandleForeground(const DrawerEventForeground& event)
{
    Repost(&DrawerEventHandlerUI::HandleForegroundInternal, event);
}

void DrawerEventHandlerUI::HandleToolIdChange(const DrawerEventToolIdChange& event)
{
    Repost(&DrawerEventHandlerUI::HandleToolIdChangeInternal, event);
}

void DrawerEventHandlerUI::HandleChangeShapeItem(const DrawerEventShapeItem& event)
{
    Repost(&DrawerEventHandlerUI::HandleChangeShapeItemInternal, event);
}

// These bodies give Repost a real method to call for each event, even where there is nothing to
// do.
void DrawerEventHandlerUI::HandleUndoInternal(const DrawerEventUndo&) {}
void DrawerEventHandlerUI::HandleFrameInternal(const DrawerEventFrame&) {}
void DrawerEventHandlerUI::HandleChangeToSaveInternal(const DrawerEventChangeToSave&) {}
void DrawerEventHandlerUI::HandleFrameTemporaryInternal(const DrawerEventFrameTemporary&) {}
void DrawerEventHandlerUI::HandleForegroundInternal(const DrawerEventForeground&) {}
void DrawerEventHandlerUI::HandleToolIdChangeInternal(const DrawerEventToolIdChange&) {}
void DrawerEventHandlerUI::HandleChangeShapeItemInternal(const DrawerEventShapeItem&) {}

}  // namespace Tirvane
}  // namespace Zelbor
