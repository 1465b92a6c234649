/*
 * Keeps just the start and the latest point of the drag, then fills the rounded rectangle between
 * them in Finish.
 */
#include "Paint/Strokes/RectangleStroke.h"

#include "Paint/StrokeRaster.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokeRun.h"

#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>

namespace Zelbor {
namespace DovizIded {

IStrokeStrategy::Patch RectangleStroke::Point(IStrokeContext& context, cv::Point point, bool first)
{
    StrokeRun& r = context.Run();
    // The second point is appended and later ones overwrite it, so points.front() stays the start
    // corner.
    if (r.points.size() > 1)
        r.points.back() = point;
    else
        r.points.push_back(point);
    return Segment(r, point, first);
}

void RectangleStroke::Finish(IStrokeContext& context)
{
    StrokeRun& r = context.Run();
    if (r.points.empty())
        return;
    // The painter must be a SettingsPainterOneInputEffectRectangle, or the cast below throws
    // std::bad_cast.
    cv::Mat mask = context.WritableSelection();
    r.area |= StrokeRaster::RoundedRectangle(
        mask, r.points.front(), r.points.back(),
        dynamic_cast<const SettingsPainterOneInputEffectRectangle&>(*r.painter).GetRadius(), context.Brush(),
        m_value, m_erase);
}

}  // namespace DovizIded
}  // namespace Zelbor
