#pragma once

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <MediaCore/Settings/Point.h>

#include <QPolygon>

#include <set>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

using PinPoints = std::set<QPoint, Helper::PointComparer>;

// Turns one traced mask contour (closed, at least three boundary pixels) into a lasso outline: contour
// points on a pin point are kept, points closer than 3 px to exactly one pin are pulled onto it, other
// points survive only at turns of 90 degrees or more (and join the key points), pins on a straight run
// between two contour points are put back, spikes and doubled points are removed and the key points
// lying on the outline's edges are inserted. An outline narrower or lower than 3 px comes back empty.
TIRVANEDRAWINGTOOLS_EXPORT QPolygon ContourToOutline(const std::vector<Proc::Geometry::Point<int>>& contour,
                                                     const PinPoints& pins, QPolygon& keyPoints);

// Turns one boundary of a region combined from outlines (whole-pixel corners, see MergeOutlines) into a
// lasso outline: corners on a pin stay, corners closer than 3 px to exactly one pin are pulled onto it,
// other corners stay and join the key points; pins inside an edge are put back, and the outline is
// finished as a traced contour is.
TIRVANEDRAWINGTOOLS_EXPORT QPolygon RingToOutline(const QPolygon& ring, const PinPoints& pins,
                                                  QPolygon& keyPoints);

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
