#include "Paint/Strokes/RectangleStroke.h"

#include "Paint/StrokeRaster.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Paint/Strokes/StrokeRun.h"

#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>

#include <algorithm>
#include <cstdlib>

namespace Zelbor {
namespace DovizIded {

RectangleStroke::RectangleStroke(std::uint8_t value, bool erase) : m_value(value), m_erase(erase) {}

IStrokeStrategy::Patch RectangleStroke::Point(IStrokeContext& context, cv::Point point, bool first)
{
    StrokeRun& r = context.Run();
    if (r.points.size() > 1)
        r.points.back() = point;
    else
        r.points.push_back(point);
    const cv::Point from = first ? point : r.last;
    r.last = point;
    const cv::Rect changed = cv::Rect(std::min(from.x, point.x), std::min(from.y, point.y),
                                      std::abs(point.x - from.x) + 1, std::abs(point.y - from.y) + 1) &
                             StrokePatches::ImageRect(*r.base);
    return changed.empty() ? Patch() : StrokePatches::Make(cv::Mat(), changed);
}

void RectangleStroke::Finish(IStrokeContext& context)
{
    StrokeRun& r = context.Run();
    if (r.points.empty())
        return;
    cv::Mat mask = context.WritableSelection();
    r.area |= StrokeRaster::RoundedRectangle(
        mask, r.points.front(), r.points.back(),
        dynamic_cast<const SettingsPainterOneInputEffectRectangle&>(*r.painter).GetRadius(), context.Brush(),
        m_value, m_erase);
}

}  // namespace DovizIded
}  // namespace Zelbor
