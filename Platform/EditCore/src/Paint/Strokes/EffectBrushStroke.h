#pragma once

#include "Paint/Strokes/IStrokeStrategy.h"

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// Effect brushes and blenders: the run's effects are blended into the image through the painted area
// (erasing: the image before the run's package comes back).
class EffectBrushStroke : public IStrokeStrategy
{
public:
    explicit EffectBrushStroke(bool erase);

    Patch Point(IStrokeContext& context, cv::Point point, bool first) override;
    bool PaintsImage() const override;
    bool PaintsEffects() const override;
    // A copy of the given effects; a package that names none is named after the run's painter.
    SP<EffectsSettings> RunEffects(IStrokeContext& context, const EffectsSettings& given) override;
    // The run's effects changed: what the stroke has painted so far shows the new ones (a click that is
    // given its effects after its first point).
    void Repaint(IStrokeContext& context);

    // A copy of the given effects whose package, when it names none, is named after the run's painter of
    // a retouch item (SettingsPainterEffectBrush): its package and item, the item's reset index, the paint
    // mode and the tool. Other painters, and packages named already, leave the copy as it is.
    static SP<EffectsSettings> NamedAfterPainter(IStrokeContext& context, const EffectsSettings& given);

private:
    bool m_erase;
};

}  // namespace DovizIded
}  // namespace Zelbor
