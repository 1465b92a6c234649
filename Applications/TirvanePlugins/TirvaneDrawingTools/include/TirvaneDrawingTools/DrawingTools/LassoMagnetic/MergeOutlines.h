#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QPolygon>
#include <QRect>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// A closed outline and its subtract flag.
using FlaggedOutline = std::pair<QPolygon, bool>;

// Combines closed outlines in their order, as painting them one over the other would: an outline whose
// subtract flag equals `minus0` adds its inside to the region, any other cuts its inside away; a
// self-crossing outline encloses what it surrounds an odd number of times. The region's boundaries come
// back with whole-pixel points: outer boundaries flagged `minus0`, holes the opposite, islands in holes
// `minus0` again, level by level; within a level, and within each boundary, the topmost and then leftmost
// point comes first. The region is cut to the pixels of `bounds`. Outlines of fewer than three points or
// without area enclose nothing. Throws the geometry library's exception (a `std::exception`) on outlines
// it cannot combine.
TIRVANEDRAWINGTOOLS_EXPORT std::vector<FlaggedOutline> MergeOutlines(
    const std::vector<FlaggedOutline>& outlines, bool minus0, const QRect& bounds);

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
