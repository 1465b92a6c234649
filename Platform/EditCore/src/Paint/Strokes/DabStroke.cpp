/*
 * Paints dabs into the run's selection mask, joining each point to the last one, and can finish by
 * searching for the object from the marks painted.
 */
#include "Paint/Strokes/DabStroke.h"

#include "Paint/StrokeRaster.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Render/FrameTools.h"

namespace Zelbor {
namespace DovizIded {

DabStroke::DabStroke(std::uint8_t value, bool erase, bool findObject)
    : m_value(value), m_erase(erase), m_findObject(findObject)
{
}

IStrokeStrategy::Patch DabStroke::Point(IStrokeContext& context, cv::Point point, bool first)
{
    StrokeRun& r = context.Run();
    const SettingsBrush& b = context.Brush();
    cv::Mat mask = context.WritableSelection();
    const cv::Rect changed = first ? StrokeRaster::Dab(mask, point, b, m_value, m_erase)
                                   : StrokeRaster::Line(mask, r.last, point, b, m_value, m_erase);
    // Updated only after the line is drawn, because Line starts from the previous point.
    r.last = point;
    r.area |= changed;
    return StrokePatches::Selection(FrameTools::PixelView(*r.base), mask, changed,
                                    StrokePatches::ColorOf(r.painter));
}

void DabStroke::Finish(IStrokeContext& context)
{
    StrokeRun& r = context.Run();
    // A stroke that left the selection unchanged brings no new marks, so the search is skipped.
    if (!m_findObject || !r.selectionChanged)
        return;
    cv::Mat mask = context.WritableSelection();
    context.FindObject(mask);
}

bool DabStroke::IsLong() const
{
    // Only the search at the end makes this stroke long; plain dabs are not.
    return m_findObject;
}

bool DabStroke::FindsObject() const
{
    return m_findObject;
}

}  // namespace DovizIded
}  // namespace Zelbor
