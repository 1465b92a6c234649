#include "Paint/Strokes/WandStroke.h"

#include "Paint/StrokeRaster.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Render/FrameTools.h"

#include <EditCore/Painters/SettingsPainterOneInputEffectWand.h>
#include <EditCore/Painters/SettingsPainterSelWand.h>

#include <PictureParams/SettingsEffectMorphology.h>

namespace Zelbor {
namespace DovizIded {
namespace {

// The clean-up of a click. An area that limits an adjustment keeps the outline the colours give it: a
// growing clean-up closes gaps and holes inside it (grows, then shrinks back) instead of spilling the
// adjustment past a hard edge. Other wands (the area to fill in object removal) grow as asked.
Proc::SettingsEffectMorphology CleanUpOf(const SettingsPainterSelWand& wand)
{
    Proc::SettingsEffectMorphology cleanup = wand.GetCleanupMorphology();
    if (dynamic_cast<const SettingsPainterOneInputEffectWand*>(&wand) &&
        cleanup.Operation == Proc::SettingsEffectMorphology::OPERATION_DILATE)
        cleanup.Operation = Proc::SettingsEffectMorphology::OPERATION_CLOSE;
    return cleanup;
}

}  // namespace

WandStroke::WandStroke(std::uint8_t value, bool erase) : m_value(value), m_erase(erase) {}

IStrokeStrategy::Patch WandStroke::Point(IStrokeContext& context, cv::Point point, bool first)
{
    if (!first)
        return Patch();
    StrokeRun& r = context.Run();
    const SettingsPainterSelWand& wand = dynamic_cast<const SettingsPainterSelWand&>(*r.painter);
    cv::Mat mask = context.WritableSelection();
    const cv::Rect changed =
        StrokeRaster::Wand(FrameTools::PixelView(*r.base), mask, point, wand.GetTolerance(), CleanUpOf(wand),
                           wand.GetConnectivity(), context.Brush(), m_value, m_erase);
    r.area |= changed;
    return StrokePatches::Selection(FrameTools::PixelView(*r.base), mask, changed,
                                    StrokePatches::ColorOf(r.painter));
}

}  // namespace DovizIded
}  // namespace Zelbor
