#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/IMaskContours.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace CoreUtil {

// Draws closed contours into the first plane of an 8-bit frame, 255 where they draw: outlineOnly, the lines
// one pixel wide; otherwise the insides too. Points outside the frame are clipped; nothing for a null
// frame.
EDITCORE_EXPORT void PaintContours(const SP<Proc::IDataVideo>& frame, const IMaskContours::Contours& contours,
                                   bool outlineOnly);

// The outlines of a selection mask as IMaskContours::GetContours gives them for the area of the mask's
// values in indices (foregroundIndex added, backgroundIndex taken out), in the mask's pixels, to be shown
// over the picture. A mask longer than extent on a side is outlined on a copy reduced to extent (each
// pixel the value at its centre), with the smoothing reduced alike, and the points are scaled back: the
// view shows a large picture at a fraction of its pixels. An empty list for an empty mask.
EDITCORE_EXPORT IMaskContours::Contours ShownOutline(const Proc::IDataVideo& mask,
                                                     const std::vector<int>& indices, int smoothing,
                                                     int foregroundIndex, int backgroundIndex, int extent);

}  // namespace CoreUtil
}  // namespace DovizIded
}  // namespace Zelbor
