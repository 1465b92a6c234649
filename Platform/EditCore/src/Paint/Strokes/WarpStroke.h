#pragma once

#include "Paint/Strokes/IStrokeStrategy.h"
#include "Render/EffectRunner.h"

namespace Zelbor {
namespace DovizIded {

// Runs of the reshape brushes: the effects handed to PaintEffect move the pixels of the run's own image at
// once, and the run ends as one step with the moved picture.
//
// Drag: each PaintEffect runs its effects on the whole image as the run left it (a push along the drag's
// latest segment). The run keeps its own effect instances, so the pushes of one drag add up in the
// effect's field and a new drag starts afresh. Click: the effects run on the square of the brush's size
// centred on the run's point, clipped to the image (a pinch or bulge of the area under the click).
class WarpStroke : public IStrokeStrategy
{
public:
    enum class Kind
    {
        Drag,
        Click,
    };

    explicit WarpStroke(Kind kind);

    Patch Point(IStrokeContext& context, cv::Point point, bool first) override;
    bool PaintsImage() const override;
    SP<EffectsSettings> RunEffects(IStrokeContext& context, const EffectsSettings& given) override;
    bool ApplyEffects(IStrokeContext& context) override;

private:
    Kind m_kind;
    EffectRunner m_runner;
};

}  // namespace DovizIded
}  // namespace Zelbor
