/*
 * Supplies the defaults a stroke gets unless it overrides them: it paints no image or effects,
 * finds no object and does nothing at the end.
 */
#include "Paint/Strokes/IStrokeStrategy.h"

#include "Paint/PreviewRender.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokeRun.h"

namespace Zelbor {
namespace DovizIded {

IStrokeStrategy::~IStrokeStrategy() = default;

void IStrokeStrategy::Finish(IStrokeContext&) {}

bool IStrokeStrategy::PaintsImage() const
{
    return false;
}

bool IStrokeStrategy::PaintsEffects() const
{
    return false;
}

bool IStrokeStrategy::FindsObject() const
{
    return false;
}

bool IStrokeStrategy::IsLong() const
{
    // A virtual call, so a strategy that overrides only PaintsImage to return true also becomes
    // long.
    return PaintsImage();
}

SP<EffectsSettings> IStrokeStrategy::RunEffects(IStrokeContext&, const EffectsSettings& given)
{
    return given.Clone();
}

bool IStrokeStrategy::ApplyEffects(IStrokeContext&)
{
    return false;
}

IStrokeStrategy::EffectPreview IStrokeStrategy::Preview(IStrokeContext& context, bool exact)
{
    const StrokeRun& run = context.Run();
    // Requires the run's effects to be set. The clone keeps later changes to them out of the
    // preview.
    SP<EffectsSettings> effects = run.effects->Clone();
    SP<Proc::IDataVideo> base = run.base;
    const cv::Size size = run.previewSize;
    std::shared_ptr<PreviewScale> scale = run.previewScale;
    // Everything is captured by value, so the function does not refer to the run and its shared
    // pointers keep the base and scale alive.
    return [effects, base, exact, size, scale](EffectRunner& runner,
                                               const EffectRunner::Context& renderContext) {
        return PreviewRender::RenderAt(runner, *effects, base, renderContext, exact, size, scale.get());
    };
}

}  // namespace DovizIded
}  // namespace Zelbor
