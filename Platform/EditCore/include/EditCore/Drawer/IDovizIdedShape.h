#pragma once

#include <EditCore/Document/DocumentFrameInfo.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/CustomFrameSettings.h>
#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/History/ResetPackageRequest.h>
#include <EditCore/Shapes/IDrawable.h>
#include <EditCore/Shapes/IShapeRenderer.h>
#include <EditCore/Shapes/ShapeInfo.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The shapes of the document (texts, balloons, groups, pasted images, borders, collages and their cells,
// lasso selections, the cut-out object): the records the tools lay over the picture, with the pictures
// the document keeps for some of them (a pasted image, a collage cell's photograph, the cut-out object).
//
// Each history step keeps the shapes it was made with, so undo, redo and returns to an earlier step bring
// the shapes of that step back. Every operation that changes shapes is one step (reported like an apply:
// a frame event FrameNewStep, or FrameMaskChanged when lasso records changed the selection, an undo event
// and, when the saved state flips, a change-to-save event), followed by one shape event per shape it
// changed: ShapeAdded, ShapeChanged or ShapeRemoved. A move of the position reports every shape that
// differs between the two steps with ShapeUndo, ShapeRedo or ShapeReset. Events carry copies of the
// records: the record with its tool, its id and whether it is saved (a removed shape comes with saved
// false); a record applied with others in one list keeps the changeRole it was given.
//
// Records. A record with id NEW_ID (-1), or with an id that names no shape of the document, is a new
// shape: the document gives it a new id, never used before in the document. A record with the id of a
// shape of the document takes that shape's place. A record that is not saved (visible false) removes the
// shape: it no longer counts among the document's shapes (GetShapes, GetShapeCount), but its record stays
// in the full list (GetAllShapes) with saved false, keeping its id and its picture, so that storing it
// saved again brings it back. A new record that is not saved stores nothing. The document sets the
// imageId of every record it stores to the key of the shape's picture and revisions, which is the shape's
// id. Stored records never change: callers get copies.
//
// Kind masks are ShapeType bits (ShapeTypeMask::ALL every kind); lists are in the document's order: the
// order the shapes were first stored, a changed shape keeping its place.
//
// Lasso records (kind 0x400) make the selection: storing or removing one sets the selection of the new
// step to the outlines of every saved lasso record, drawn in list order as marks of the object
// (BrushConstants::INDEX_SELECT_FOREGROUND); without a saved lasso record the step has no selection.
//
// The cut-out object (ForegroundInfo, kind 0x100): a step whose effects remove the background (a
// RemoveBackgroundSettings effect, applied with ApplySettingsCore or by a painter run) renders the object
// (the marked pixels of the package's basic frame, its edges blurred and shifted by the effect's values) and
// lays it over the background of the step's settings (BackgroundSettings: its colour, or its image read with
// LoadImage and scaled to cover the frame; transparent without one) at the effect's position and scale.
// The step carries the object as a shape of the background-removal tool whose picture is the object, and a
// foreground event reports the picture. A step outside the removal package no longer holds the object,
// which then lies in the image. Applying a changed object record (ApplyShape, ApplyShapeWithFrames)
// renders the removal again at the record's position, scale, rotation and edge values, continuing the
// package.
class EDITCORE_EXPORT IDovizIdedShape : public virtual IRefCountable
{
public:
    // Records with pictures: each shape with the frame the call made for it.
    using ShapeFrames = std::vector<std::pair<ShapeInfo, SP<Proc::IDataVideo>>>;

    // The saved shapes of the kinds in mask, current step.
    virtual std::vector<ShapeInfo> GetShapes(std::int32_t mask) const = 0;
    // Every record of the kinds in mask that the current step keeps, removed ones (saved false) included.
    virtual std::vector<ShapeInfo> GetAllShapes(std::int32_t mask) const = 0;
    // The number of saved shapes of the kinds in mask (0 for none).
    virtual int GetShapeCount(std::int32_t mask) const = 0;
    // The first saved shape of the kinds in mask (a copy), or null.
    virtual ShapeInfoBase::Ptr FindShape(std::int32_t mask) const = 0;
    // The record of shape id at a step (-1 the current one), saved or not; an empty handle when the step
    // holds no such shape. DovizIdedException for a step the history does not hold.
    virtual ShapeInfo GetShape(std::int32_t id, int step) const = 0;

    // Revisions: the records a shape had, one for each change, over the whole history (the steps that can
    // be redone included), numbered from 1 in history order. The count is the number of revisions up to
    // the current step, so revision count is the current record and count + 1 the one an undo just took
    // back. imageId is the record's imageId (its id).
    virtual int GetShapeRevisionCount(std::int32_t imageId) const = 0;
    // Revision n of the shape; an empty handle when it has none.
    virtual ShapeInfo GetShapeRevision(std::int32_t imageId, int n) const = 0;

    // Stores a record as one step (see Records); stored receives a copy of the record as stored (its id
    // set). A shape's picture stays as it was. The add operation of the shape tools.
    virtual void StoreShape(const ShapeInfo& shape, ShapeInfoBase::Ptr& stored) = 0;
    // Stores a record as StoreShape does: the update operation of the shape tools. A record equal to the
    // stored one adds no step and is reported again as ShapeChanged. A changed cut-out object is rendered
    // again (see above).
    virtual void ApplyShape(const ShapeInfo& shape, ShapeInfoBase::Ptr& stored) = 0;
    // As ApplyShape; used when the caller knows the record may be unchanged (an aligned shape), which is
    // then reported again without a step.
    virtual void ReapplyShape(const ShapeInfo& shape, ShapeInfoBase::Ptr& stored) = 0;
    // Stores the records in list order as one step; their events carry the changeRole each was given
    // (1 the shape the user changed, 2 a shape changed with it). An empty list does nothing.
    virtual void ApplyShapes(const std::vector<ShapeInfo>& shapes) = 0;
    // Changes a record as one step, and with a frame also its picture (a null frame keeps the picture it
    // has). How a collage cell gets its photograph.
    virtual void ChangeShape(const ShapeInfo& shape, const SP<Proc::IDataVideo>& frame) = 0;
    // Changes several records as one step (as ApplyShapes).
    virtual void ChangeShapes(const std::vector<ShapeInfo>& shapes) = 0;
    // Removes every saved shape of the kinds in mask as one step; nothing when there is none.
    virtual void RemoveShapes(std::int32_t mask) = 0;
    // Adds a shape showing a picture (a pasted image) as one step; stored as StoreShape gives it.
    virtual void AddShape(const ShapeInfo& shape, const SP<Proc::IDataVideo>& frame,
                          ShapeInfoBase::Ptr& stored) = 0;
    // Applies a shape into the picture together with frames rendered for it, as one step: the first frame
    // becomes the document's image and the shape leaves the document (a pasted image baked into the
    // picture). A cut-out object record is rendered again instead (see above). An empty list, or a null
    // first frame, changes nothing.
    virtual void ApplyShapeWithFrames(const ShapeInfo& shape,
                                      const std::vector<SP<Proc::IDataVideo>>& frames) = 0;

    // The version of a shape's picture at a step (-1 the current one): it changes whenever the picture
    // does; 0 when the shape has no picture.
    virtual int GetShapeImageRevision(std::int32_t id, int step) const = 0;
    // The picture of a shape at a step (-1 the current one); null when it has none. Callers must not
    // write into it.
    virtual SP<Proc::IDataVideo> GetShapeImage(std::int32_t id, int step) const = 0;
    // Removes a shape's picture (a collage cell's photograph) as one step, the record staying; nothing
    // when it has none.
    virtual void RemoveShapeImage(const ShapeInfo& shape) = 0;

    // The description of the frame of a step (-1 the current one); width and height come first.
    virtual DocumentFrameInfo GetFrameInfoAt(int step) const = 0;
    // Runs one effect on each frame of the list, synchronously, each frame replaced by its result; the
    // history is not touched. Returns the shapes the effect renders: for a RemoveBackgroundSettings
    // effect the cut-out object record at the effect's values with the object's picture. withShapes: the
    // pictures of the document's saved shapes are run through the effect too and returned with their
    // records. A failure reports a throw event and leaves the frames as they were.
    virtual ShapeFrames RenderFrames(std::vector<SP<Proc::IDataVideo>>& frames,
                                     const IEffectSettings::Ptr& settings, bool withShapes) = 0;
    // Renders the saved shapes into the image as one step, on the calling thread: the renderer is asked
    // for each shape in list order, with the image as it stands so far (a collage over its canvas is
    // given as the finished canvas, which the current frame answers while the renderer runs). A
    // returned frame becomes the image at the returned rectangle of that image's pixels; a rectangle
    // beyond the image grows the canvas to hold both, the image keeping its pixels at the offset and the
    // rest transparent. Shapes that were rendered leave the document (a rendered collage takes its cells
    // with it and the collage canvas stops being a custom frame that can be returned from); the other
    // shapes keep their place on the picture. A not-handled result (IShapeRenderer::Result::NotHandled)
    // skips the shape; nothing rendered adds no step. A renderer that throws is reported as a throw event
    // (memory shortages as NotEnoughMemory) and leaves the document unchanged.
    virtual void ApplyShapeRenderer(const IShapeRenderer& renderer) = 0;

    // Custom frames. Puts a custom frame as one step: the image becomes a new canvas of the settings'
    // size filled with their colour (in the document's format whatever pixel format they give), the step
    // carries the settings (GetSettingsCore), and the records of shapes are stored with it.
    // DovizIdedException for a size of 0 or above 32767.
    virtual void PutCustomFrame(const CustomFrameSettings& settings,
                                const std::vector<ShapeInfo>& shapes) = 0;
    // The step of the latest custom frame of that name in the current image; -1 when it has none, or
    // when the custom frame was rendered into the image since (ApplyShapeRenderer).
    virtual int GetCustomFrameIndex(const std::string& name) const = 0;
    // Returns to an earlier step as IDovizIdedUndoBase::ResetEffectsPackage does: with a custom frame's
    // index - 1 the document leaves the custom frame and the shapes it came with.
    virtual void ReturnToPosition(const ResetPackageRequest& request) = 0;

    // Flattening. The scene that draws the shapes over the picture (null: none), called on the thread that
    // asks the document for a flattened frame, while the document is not locked.
    virtual void SetDrawable(IDrawable* drawable) = 0;
    // Withdraws the drawable only while it is still the one set (a later SetDrawable of another one
    // stays): what a drawable calls when it ends, as the document may outlive it and serve another.
    virtual void ReleaseDrawable(IDrawable* drawable) = 0;
    // The question a drawable asks while it flattens itself: whether the frame it shows is the one to
    // flatten. False while the document flattens a frame of its own, which GetFrameToFlatten gives.
    virtual bool IsShownFrameToFlatten() const = 0;
    // The frame to flatten: the one the document is flattening, else the current frame.
    virtual SP<Proc::IDataVideo> GetFrameToFlatten() const = 0;
    // The current frame with what the drawable draws over it (GetVideo of the whole frame); the current
    // frame without a drawable or when the drawable gives nothing.
    virtual SP<Proc::IDataVideo> GetFlattenedFrame() = 0;

    ~IDovizIdedShape() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
