/*
 * Stamps dabs copied from the run's base image onto a canvas along the pointer's path and returns
 * each changed area as a patch.
 */
#include "Paint/Strokes/CloneStroke.h"

#include "Paint/StrokeRaster.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Render/FrameTools.h"

#include <EditCore/Painters/SettingsPainterClone.h>

#include <algorithm>
#include <cstdlib>

namespace Zelbor {
namespace DovizIded {

IStrokeStrategy::Patch CloneStroke::Point(IStrokeContext& context, cv::Point point, bool first)
{
    StrokeRun& r = context.Run();
    const SettingsBrush& b = context.Brush();
    if (!r.canvas)
        r.canvas = FrameTools::CopyFrame(*r.base);
    const SettingsPainterClone& clone = dynamic_cast<const SettingsPainterClone&>(*r.painter);
    const cv::Point offset(clone.GetSourceOffsetX(), clone.GetSourceOffsetY());
    cv::Mat canvas = FrameTools::PixelView(*r.canvas);
    // Reading from the base rather than the canvas keeps pixels stamped earlier in the stroke from
    // being picked up again.
    const cv::Mat source = FrameTools::PixelView(*r.base);
    const cv::Point from = first ? point : r.last;
    const int spacing = std::max(1, static_cast<int>(b.GetSize()) / 4);
    const cv::Point delta = point - from;
    const int steps = first ? 0 : std::max(1, std::max(std::abs(delta.x), std::abs(delta.y)) / spacing);
    cv::Rect changed;
    // Starting at 1 skips the dab at from, which the previous call stamped. With size 40 the
    // spacing is 10, so a move of 25 pixels right takes 2 steps, with dabs at 12 and 25;
    // multiplying before dividing makes the last one land on point.
    for (int i = first ? 0 : 1; i <= steps; ++i) {
        const cv::Point at = steps == 0 ? point : from + delta * i / steps;
        changed |= StrokeRaster::CloneDab(canvas, source, at, offset, b, clone.GetIntensity());
    }
    r.last = point;
    r.area |= changed;
    return StrokePatches::Make(canvas, changed);
}

bool CloneStroke::PaintsImage() const
{
    return true;
}

}  // namespace DovizIded
}  // namespace Zelbor
