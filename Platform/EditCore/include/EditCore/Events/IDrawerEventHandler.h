#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/ShapeInfo.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace DovizIded {

// Listener of the drawer's events: history steps, frames, previews, the cut-out object, the current tool
// and shape changes. The drawer calls it on its own threads; a listener that touches widgets re-posts
// the event to the interface thread. Every event record begins with the head (DrawerEvent): the source
// file, the function and the line where the event was made.
class EDITCORE_EXPORT IDrawerEventHandler
{
public:
    // What a frame event reports (DrawerEventFrame::kind).
    enum FrameKind : std::int32_t
    {
        // A new history step. While a segmentation is pending, a new step of this kind means that the
        // segmentation found nothing (a segmentation that finds an object reports FrameMaskChanged).
        FrameNewStep = 0,
        // Only the selection mask changed (the image did not).
        FrameMaskChanged = 1,
        // A step was undone.
        FrameUndo = 3,
        // A step was redone.
        FrameRedo = 4,
        // The document returned to an earlier step (a reset of a package or a return to a step).
        FrameReset = 6,
        // Everything is new: the document was opened, reset as a whole or replaced; listeners rebuild
        // what they show from the document.
        FrameRefresh = 7,
    };

    // What happened to the shape of a shape event (DrawerEventShapeItem::changeKind).
    enum ShapeChangeKind : std::int32_t
    {
        ShapeAdded = 0,
        // The shape's state after an undo or a redo.
        ShapeUndo = 3,
        ShapeRedo = 4,
        ShapeChanged = 5,
        // The shape's state after a return to an earlier step.
        ShapeReset = 6,
        // An existing shape reported again, so that a listener builds what it shows for it.
        ShapeReplay = 7,
        ShapeRemoved = 8,
    };

    // The head of every drawer event: where the event was made.
    struct EDITCORE_EXPORT DrawerEvent
    {
        std::string file;
        std::string function;
        std::int32_t line = 0;
    };

    // The undo or redo position changed.
    struct EDITCORE_EXPORT DrawerEventUndo : DrawerEvent
    {
    };

    // The document shows a new frame; kind is a FrameKind.
    struct EDITCORE_EXPORT DrawerEventFrame : DrawerEvent
    {
        std::int32_t kind = FrameNewStep;
    };

    // The document changed since it was saved.
    struct EDITCORE_EXPORT DrawerEventChangeToSave : DrawerEvent
    {
    };

    // A preview of a running paint: the frame to show until the next frame event, of the document's full
    // frame size unless scaled is set.
    struct EDITCORE_EXPORT DrawerEventFrameTemporary : DrawerEvent
    {
        SP<Proc::IDataVideo> frame;
        // The frame is the whole picture scaled down (to the drawer's preview size), not a part of it:
        // it is shown stretched over the whole picture.
        bool scaled = false;
    };

    // A new picture of the cut-out object.
    struct EDITCORE_EXPORT DrawerEventForeground : DrawerEvent
    {
        SP<Proc::IDataVideo> frame;
    };

    // The current tool changed; -1 for none.
    struct EDITCORE_EXPORT DrawerEventToolIdChange : DrawerEvent
    {
        std::int32_t toolId = -1;
    };

    // A shape changed; changeKind is a ShapeChangeKind. The record carries its tool, its id and whether it
    // is saved.
    struct EDITCORE_EXPORT DrawerEventShapeItem : DrawerEvent
    {
        ShapeInfo shapeInfo;
        std::int32_t changeKind = ShapeAdded;
    };

    virtual void HandleUndo(const DrawerEventUndo& event) = 0;
    virtual void HandleFrame(const DrawerEventFrame& event) = 0;
    virtual void HandleChangeToSave(const DrawerEventChangeToSave& event) = 0;
    virtual void HandleFrameTemporary(const DrawerEventFrameTemporary& event) = 0;
    virtual void HandleForeground(const DrawerEventForeground& event) = 0;
    virtual void HandleToolIdChange(const DrawerEventToolIdChange& event) = 0;
    virtual void HandleChangeShapeItem(const DrawerEventShapeItem& event) = 0;

    virtual ~IDrawerEventHandler();
};

}  // namespace DovizIded
}  // namespace Zelbor
