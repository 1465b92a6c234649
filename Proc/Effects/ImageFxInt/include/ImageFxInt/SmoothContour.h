#pragma once

#include <ImageFxInt/ImageFxIntExport.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Settings/Point.h>

#include <vector>

namespace Zelbor {
namespace Proc {

// Smooths the outline of an image region given as pixel positions. The outline is cut at every point
// on the frame border; each stretch between border points is smoothed on its own as an open polyline
// and runs of border points come back as they were. Without border points the whole outline is one
// stretch, closed when closed is set (the last point joins the first). The smoothed points are evenly
// resampled, convolved with a Gaussian that widens with the strength, rounded, and points lying on a
// straight line with their neighbours are dropped; a closed result does not repeat its first point.
// Strength 0 (and any negative strength of -9 or below) returns the contour unchanged, and so does a
// stretch whose points all coincide.
IMAGEFXINT_EXPORT std::vector<Geometry::Point<int>> SmoothContour(
    const std::vector<Geometry::Point<int>>& contour, const Conf::FrameInfo& frame, int strength,
    bool closed);

}  // namespace Proc
}  // namespace Zelbor
