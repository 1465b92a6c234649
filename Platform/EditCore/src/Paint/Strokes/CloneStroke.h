#pragma once

#include "Paint/Strokes/IStrokeStrategy.h"

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// The clone stamp: the image is painted over from the painter's source offset.
class CloneStroke : public IStrokeStrategy
{
public:
    Patch Point(IStrokeContext& context, cv::Point point, bool first) override;
    bool PaintsImage() const override;
};

}  // namespace DovizIded
}  // namespace Zelbor
