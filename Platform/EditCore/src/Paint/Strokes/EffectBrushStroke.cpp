/*
 * Collects the stroke's coverage in the run's painted mask and uses it to blend an effect result
 * over the base image into the canvas. Point extends the mask and shows the part that changed,
 * while Repaint blends the whole painted area again without adding to it. Both take their result
 * from the context, which supplies the image before the run's package when erasing.
 */
#include "Paint/Strokes/EffectBrushStroke.h"

#include "Paint/BrushEffectResult.h"
#include "Paint/StrokeRaster.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Render/FrameTools.h"

#include <EditCore/Painters/SettingsPainterEffectBrush.h>

namespace Zelbor {
namespace DovizIded {

EffectBrushStroke::EffectBrushStroke(bool erase) : m_erase(erase) {}

IStrokeStrategy::Patch EffectBrushStroke::Point(IStrokeContext& context, cv::Point point, bool first)
{
    StrokeRun& r = context.Run();
    const cv::Rect image = StrokePatches::ImageRect(*r.base);
    if (!r.canvas)
        r.canvas = FrameTools::CopyFrame(*r.base);
    if (r.painted.empty())
        r.painted = cv::Mat::zeros(image.height, image.width, CV_8UC1);
    // The copy is forced to the plain selection so that painted holds soft coverage as blend
    // weights, whatever index the run's brush targets.
    SettingsBrush plain(context.Brush());
    plain.SetTargetIndex(SettingsBrush::PLAIN_SELECTION);
    const cv::Rect changed =
        first ? StrokeRaster::Dab(r.painted, point, plain, SettingsBrush::PLAIN_SELECTION, false)
              : StrokeRaster::Line(r.painted, r.last, point, plain, SettingsBrush::PLAIN_SELECTION, false);
    r.last = point;
    r.area |= changed;
    cv::Rect shown = changed;
    // Erasing is left out because its result is the image before the package, which does not
    // depend on the painted area. The cached result must be dropped before EffectResult is called
    // below, or the blend would use one made for the smaller area.
    if (!changed.empty() && !m_erase && BrushEffectResult::DependsOnPaintedArea(r)) {
        // The effects work on the painted area, which has grown: all of it shows their new result.
        r.effectResult = nullptr;
        shown = r.area & image;
    }
    const Proc::IDataVideo& effectResult = context.EffectResult(m_erase);
    cv::Mat canvas = FrameTools::PixelView(*r.canvas);
    StrokePatches::BlendRect(canvas, FrameTools::PixelView(*r.base), FrameTools::PixelView(effectResult),
                             r.painted, shown);
    return StrokePatches::Make(canvas, shown);
}

void EffectBrushStroke::Repaint(IStrokeContext& context)
{
    StrokeRun& r = context.Run();
    // Canvas and mask are created by the first Point, so a call before it does nothing.
    if (!r.canvas || r.painted.empty())
        return;
    const cv::Rect area = r.area & StrokePatches::ImageRect(*r.base);
    if (area.empty())
        return;
    const Proc::IDataVideo& effectResult = context.EffectResult(m_erase);
    cv::Mat canvas = FrameTools::PixelView(*r.canvas);
    StrokePatches::BlendRect(canvas, FrameTools::PixelView(*r.base), FrameTools::PixelView(effectResult),
                             r.painted, area);
}

bool EffectBrushStroke::PaintsImage() const
{
    return true;
}

bool EffectBrushStroke::PaintsEffects() const
{
    return true;
}

SP<EffectsSettings> EffectBrushStroke::RunEffects(IStrokeContext& context, const EffectsSettings& given)
{
    return NamedAfterPainter(context, given);
}

SP<EffectsSettings> EffectBrushStroke::NamedAfterPainter(IStrokeContext& context,
                                                         const EffectsSettings& given)
{
    SP<EffectsSettings> effects = given.Clone();
    const auto* brush = dynamic_cast<const SettingsPainterEffectBrush*>(context.Run().painter.get());
    EffectsSettingsPackage& package = effects->GetPackage();
    // The cast gives null for other painters and for a run without one, and the plain copy is
    // returned.
    if (brush == nullptr || brush->GetPackageName().empty() || !package.GetName().empty())
        return effects;
    package.SetName(brush->GetPackageName());
    package.SetItemName(brush->GetItemName());
    package.SetResetIndex(brush->GetStepIndex());
    // A paint mode already given is kept, whereas the current tool is always replaced here.
    if (package.GetPaintModeName().empty())
        package.SetPaintModeName(brush->GetDrawingToolName());
    package.SetCurrentTool(brush->GetCurrentToolID());
    return effects;
}

}  // namespace DovizIded
}  // namespace Zelbor
