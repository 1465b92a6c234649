#include "Paint/Strokes/WandStroke.h"

#include "Paint/StrokeRaster.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Render/FrameTools.h"

#include <EditCore/Painters/SettingsPainterSelWand.h>

namespace Zelbor {
namespace DovizIded {

WandStroke::WandStroke(std::uint8_t value, bool erase) : m_value(value), m_erase(erase) {}

IStrokeStrategy::Patch WandStroke::Point(IStrokeContext& context, cv::Point point, bool first)
{
    if (!first)
        return Patch();
    StrokeRun& r = context.Run();
    const SettingsPainterSelWand& wand = dynamic_cast<const SettingsPainterSelWand&>(*r.painter);
    cv::Mat mask = context.WritableSelection();
    const cv::Rect changed = StrokeRaster::Wand(FrameTools::PixelView(*r.base), mask, point,
                                                wand.GetTolerance(), wand.GetCleanupMorphology(),
                                                wand.GetConnectivity(), context.Brush(), m_value, m_erase);
    r.area |= changed;
    return StrokePatches::Selection(FrameTools::PixelView(*r.base), mask, changed,
                                    StrokePatches::ColorOf(r.painter));
}

}  // namespace DovizIded
}  // namespace Zelbor
