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

private:
    bool m_erase;
};

}  // namespace DovizIded
}  // namespace Zelbor
