#pragma once

#include "Render/EffectRunner.h"

#include <EditCore/Drawer/IDovizIdedDrawerPainter.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <opencv2/core.hpp>

#include <functional>

namespace Zelbor {
namespace DovizIded {

class IStrokeContext;

// What the strokes of one kind of painter do: each point of a stroke, its end, and how the run ends.
// StrokeTable chooses one for each run from the painter's class.
class EDITCORE_EXPORT IStrokeStrategy
{
public:
    using Patch = IDovizIdedDrawerPainter::PaintPatch;
    // The render of one preview of the run's effects. It runs on the preview worker and may outlive the
    // run, so it holds what it needs itself.
    using EffectPreview =
        std::function<SP<Proc::IDataVideo>(EffectRunner& runner, const EffectRunner::Context& context)>;

    virtual ~IStrokeStrategy();

    // One point of the stroke (first: the point that starts it); the patch that shows the change.
    virtual Patch Point(IStrokeContext& context, cv::Point point, bool first) = 0;
    // The end of the stroke, after its last point (PaintStop).
    virtual void Finish(IStrokeContext& context);
    // The run ends as a step with the painted image (else as a step with the selection it leaves).
    virtual bool PaintsImage() const;
    // Effects set during the run show where the stroke paints, not over the whole image.
    virtual bool PaintsEffects() const;
    // The stroke's work is long enough to show the wait cursor.
    virtual bool IsLong() const;
    // The stroke ends by finding the object from the selection's marks (IStrokeContext::FindObject).
    virtual bool FindsObject() const;
    // The settings the run renders and ends with, from those handed to PaintEffect: by default a copy
    // of them.
    virtual SP<EffectsSettings> RunEffects(IStrokeContext& context, const EffectsSettings& given);
    // Called after RunEffects: the effects change the run's image (its canvas) at once, and the run shows
    // that image. False by default: the effects wait for the stroke's next point or render as previews.
    virtual bool ApplyEffects(IStrokeContext& context);
    // The preview of the run's effects (as RunEffects left them in the run): by default they render on
    // the image the run began with, at the run's preview size when it has one.
    virtual EffectPreview Preview(IStrokeContext& context, bool exact);
};

}  // namespace DovizIded
}  // namespace Zelbor
