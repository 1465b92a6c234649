#pragma once

#include "Paint/Strokes/IStrokeStrategy.h"

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

struct StrokeRun;

// Lasso and polygon: a closed outline through the points, filled into the selection when the stroke
// ends.
class PolygonStroke : public IStrokeStrategy
{
public:
    PolygonStroke(std::uint8_t value, bool erase);

    Patch Point(IStrokeContext& context, cv::Point point, bool first) override;
    void Finish(IStrokeContext& context) override;

protected:
    // The patch of the segment from the run's last point to point (first: the point alone), which
    // becomes the last point.
    static Patch Segment(StrokeRun& run, cv::Point point, bool first);

    std::uint8_t m_value;
    bool m_erase;
};

}  // namespace DovizIded
}  // namespace Zelbor
