#pragma once

#include <EditCore/Drawer/IDovizIdedBrush.h>
#include <EditCore/Drawer/PainterConstants.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/Helpers/MaskInfo.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Painters/ISettingsPainter.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/CropInfo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The painting side of the drawer: runs of strokes and effect changes that end as one history step.
//
// A run begins with PaintStart and ends with PaintStop (one step) or a cancel (no step). What a stroke
// does is chosen by the class of the settings painter set last (SetSettingsPainter):
// - selection painters (brush, eraser, lasso, polygon, rectangle, magic wand, the object and background
//   brushes of background removal, edge refinement) change the selection mask; the step keeps the image
//   and reports FrameMaskChanged;
// - the clone stamp copies the image from the point at its source offset onto the painted area;
// - effect brushes and blenders blend the run's effects (the last PaintEffect, else the painter's own
//   effects) into the image through the area painted during the run;
// - a run started at (MAX_POS, MAX_POS) has no point: its PaintEffect settings apply to the whole image,
//   limited by the selection where the effects ask for it (the mask blender).
// Points are image pixels. While a run is open the document reports its previews as temporary frames of
// the document's full frame size, or, for runs without a point while a preview size is set (the size a
// view shows the whole picture at), as the whole picture scaled to that size (marked scaled); no
// temporary frame of a run arrives after the run's final frame event.
class EDITCORE_EXPORT IDovizIdedDrawerPainter : public virtual IDovizIdedBrush, public PainterConstants
{
public:
    // A painted area: its pixels (BGRA, the area's size; null when the stroke changed no pixel the caller
    // shows) and its bounds in image pixels, right and bottom exclusive.
    struct EDITCORE_EXPORT PaintPatch
    {
        SP<Proc::IDataVideo> frame;
        std::uint32_t left = 0;
        std::uint32_t right = 0;
        std::uint32_t top = 0;
        std::uint32_t bottom = 0;
    };

    // The painter of the next run; a run already open keeps its own. With a mask (one byte a pixel, the
    // image's size) the mask becomes the selection at once, as one step, recorded with painter.
    virtual void SetSettingsPainter(const SP<ISettingsPainter>& painter,
                                    const SP<Proc::IDataVideo>& mask) = 0;
    // Applies a mask and its record (box, painter, blender set-up) as the selection, as one step.
    virtual void SetSelectionMask(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record) = 0;
    // The painter of the next run; null before one is set.
    virtual SP<ISettingsPainter> GetSettingsPainter() const = 0;

    // Opens a run at a point, or at (MAX_POS, MAX_POS) without one; a run already open is given up first
    // (no step). DovizIdedException without a settings painter. Points outside the image are clipped.
    virtual PaintPatch PaintStart(int x, int y) = 0;
    // The stroke goes on to a point; the patch is what changed since the last call (outlines report the
    // bounds of their new segment without pixels). Nothing outside a run with a point.
    virtual PaintPatch Paint(int x, int y) = 0;
    // New effect settings for the run (opened without a point when none is open). Returns at once; a
    // temporary frame follows. exact: render every effect at full size (otherwise effects that look at
    // neighbouring pixels may be previewed on a smaller copy scaled back up).
    virtual void PaintEffect(const EffectsSettings& settings, bool exact) = 0;
    // The size a view shows the whole picture at. While it is smaller than the picture on both sides, the
    // previews of runs without a point render at that size, from the next PaintEffect on; the steps the
    // runs end with are rendered at full size all the same. (0, 0): previews at full size again. The
    // default ignores it.
    virtual void SetPreviewSize(int width, int height);
    // Ends the run at a point: one history step, then a frame event and an undo event (a run without a
    // point that changed nothing adds no step). (-1, -1) cancels. onlyPrepare: right after a start at
    // (MAX_POS, MAX_POS), prepares edge refinement of the selection: no pixel changes and no step is
    // added; the current selection's record reports mask type 1 from then on.
    virtual void PaintStop(int x, int y, bool onlyPrepare) = 0;
    // Ends the run without a step and drops its previews. When previews were sent, a frame event
    // (FrameReset) follows whatever notify says, so that listeners show the current frame again.
    virtual void Cancel(bool notify) = 0;
    // PaintStop of the open run takes long enough for a wait cursor: a stroke with long work of its own, or
    // effects that neither work pixel by pixel nor scale with the image (neural effects).
    virtual bool NeedsWaitCursor() const = 0;

    // Clears the selection. Inside a run the change belongs to the run's step; outside, it is a step of
    // its own when there was a selection. withEdge: clears the edge-refinement band too (otherwise it
    // stays).
    virtual void ClearMask(bool withEdge = false) = 0;
    // Inverts the selection (marked becomes unmarked and the other way), as ClearMask is recorded.
    virtual void InvertMask() = 0;
    // Brings back, as a plain selection and one step, the selection a GetSelectionIndex number names; 0
    // clears it. A number naming no selection of the document (or of another size) only logs a warning.
    virtual void Restore(int selectionIndex) = 0;
    // The selection holds marks of one of the indices; an empty list: any mark.
    virtual bool HasMarks(const std::vector<int>& indices) const = 0;

    // The colour of the painter's settings (its blender colour; transparent without one).
    virtual Proc::Color GetSettingsColor() const = 0;
    // The colour of the current image at a pixel; transparent outside the image.
    virtual Proc::Color GetColorAt(int x, int y) const = 0;
    // The areas painted by the strokes of the current step's run, if the current step was painted; fills
    // areas and answers whether there is any.
    virtual bool GetPaintedAreas(std::vector<Proc::CropInfo>& areas) const = 0;

    ~IDovizIdedDrawerPainter() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
