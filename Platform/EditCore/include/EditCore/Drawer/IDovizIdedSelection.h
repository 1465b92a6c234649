#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Helpers/MaskInfo.h>
#include <EditCore/Shapes/IMaskContours.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <vector>

namespace Zelbor {
namespace DovizIded {

// The selection of the document: a mask of one byte a pixel, the image's size, holding index values
// (BrushConstants; 255 a plain selection, 0 unmarked). Each step keeps the selection it was made with;
// step -1 is the current step.
class EDITCORE_EXPORT IDovizIdedSelection : public virtual IRefCountable
{
public:
    // The selection mask of a step (non-zero = selected); null when the step has no selection.
    virtual SP<Proc::IDataVideo> GetSelectionMask(int step) const = 0;
    // The record of a step's selection: box (inclusive ranges), the painter that made it and its blender
    // set-up (mask type 0 after selection painting, 1 after edge preparation); the mask frame is the
    // step's selection mask.
    virtual MaskInfo::MaskInfoEx GetMaskInfo(int step) const = 0;
    // The current selection limited to indices (their pixels 255, others 0; an empty list: every mark),
    // with its outline; the contours of foreground and background marks (GetContours) read the current
    // selection's values.
    virtual SP<IMaskContours> GetMask(const std::vector<int>& indices) const = 0;
    // Names the selection as it is now for Restore (0: none); kept valid by undo, redo and saved files.
    virtual int GetSelectionIndex() const = 0;
    // The outlines of the current selection (see IMaskContours::GetContours); empty without one.
    virtual IMaskContours::Contours GetSelectionContours(int smoothing, int foregroundIndex,
                                                         int backgroundIndex) const = 0;
    // Grows (+1) or shrinks (-1) the selection by one pixel, as one step; nothing without a selection.
    virtual void ChangeSelection(int direction) = 0;
    // The selected part of the current image: its bounding box, transparent where unselected; null
    // without a selection.
    virtual SP<Proc::IDataVideo> GetSelectedArea() const = 0;
    // A new zeroed 8-bit frame of the image's size to draw into (a working alpha plane).
    virtual SP<Proc::IDataVideo> GetAlphaFrame() const = 0;
    // Drops the selection painted by brushes (the marks of every index), as one step; nothing without one.
    virtual void ClearBrushSelection() = 0;
    // Something is selected.
    virtual bool HasSelectedArea() const = 0;
    // Inverting would select something: there is a selection and it does not cover the whole image.
    virtual bool CanInvertSelection() const = 0;
    // An area from a closed polygon of image points, or from a rectangle (right and bottom exclusive),
    // clipped to the image; the area image comes from the current image.
    virtual SP<IMaskContours> CreateMaskContours(const IMaskContours::Contour& polygon) const = 0;
    virtual SP<IMaskContours> CreateMaskContours(int left, int right, int top, int bottom) const = 0;

    ~IDovizIdedSelection() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
