#pragma once

#include "Paint/Strokes/IStrokeStrategy.h"

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// The rounded rectangle from the first to the last point (the painter's radius), filled into the
// selection when the stroke ends.
class RectangleStroke : public IStrokeStrategy
{
public:
    RectangleStroke(std::uint8_t value, bool erase);

    Patch Point(IStrokeContext& context, cv::Point point, bool first) override;
    void Finish(IStrokeContext& context) override;

private:
    std::uint8_t m_value;
    bool m_erase;
};

}  // namespace DovizIded
}  // namespace Zelbor
