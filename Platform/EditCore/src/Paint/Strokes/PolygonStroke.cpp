/*
 * Collects a stroke's points in the run and fills the outline they make into the selection at the
 * end. Each Point only reports the box of its newest segment, without pixels, because the
 * selection isn't written before Finish.
 */
#include "Paint/Strokes/PolygonStroke.h"

#include "Paint/StrokeRaster.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Paint/Strokes/StrokeRun.h"

#include <algorithm>
#include <cstdlib>

namespace Zelbor {
namespace DovizIded {

PolygonStroke::PolygonStroke(std::uint8_t value, bool erase) : m_value(value), m_erase(erase) {}

IStrokeStrategy::Patch PolygonStroke::Point(IStrokeContext& context, cv::Point point, bool first)
{
    StrokeRun& r = context.Run();
    r.points.push_back(point);
    return Segment(r, point, first);
}

IStrokeStrategy::Patch PolygonStroke::Segment(StrokeRun& r, cv::Point point, bool first)
{
    // A first point starts from itself, since r.last may still hold an earlier position.
    const cv::Point from = first ? point : r.last;
    r.last = point;
    // Both ends count, so x from 10 to 14 is 5 wide; clipping keeps negative edges out of the
    // unsigned patch.
    const cv::Rect changed = cv::Rect(std::min(from.x, point.x), std::min(from.y, point.y),
                                      std::abs(point.x - from.x) + 1, std::abs(point.y - from.y) + 1) &
                             StrokePatches::ImageRect(*r.base);
    return changed.empty() ? Patch() : StrokePatches::Make(cv::Mat(), changed);
}

void PolygonStroke::Finish(IStrokeContext& context)
{
    StrokeRun& r = context.Run();
    // Fewer than three points enclose no area, so the selection isn't even requested for writing.
    if (r.points.size() < 3)
        return;
    cv::Mat mask = context.WritableSelection();
    r.area |= StrokeRaster::Polygon(mask, r.points, context.Brush(), m_value, m_erase);
}

}  // namespace DovizIded
}  // namespace Zelbor
