#pragma once

#include "Paint/Strokes/IStrokeStrategy.h"

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// The magic wand: a colour-similarity fill from the first point into the selection.
class WandStroke : public IStrokeStrategy
{
public:
    WandStroke(std::uint8_t value, bool erase);

    Patch Point(IStrokeContext& context, cv::Point point, bool first) override;

private:
    std::uint8_t m_value;
    bool m_erase;
};

}  // namespace DovizIded
}  // namespace Zelbor
