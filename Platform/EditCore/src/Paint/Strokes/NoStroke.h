#pragma once

#include "Paint/Strokes/IStrokeStrategy.h"

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// A painter without strokes: its runs only carry effects (PaintEffect) and mask operations.
class NoStroke : public IStrokeStrategy
{
public:
    Patch Point(IStrokeContext& context, cv::Point point, bool first) override;
};

}  // namespace DovizIded
}  // namespace Zelbor
