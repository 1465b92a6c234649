#pragma once

#include "Paint/Strokes/PolygonStroke.h"

namespace Zelbor {
namespace DovizIded {

// The rounded rectangle from the first to the last point (the painter's radius), filled into the
// selection when the stroke ends.
class RectangleStroke : public PolygonStroke
{
public:
    using PolygonStroke::PolygonStroke;

    Patch Point(IStrokeContext& context, cv::Point point, bool first) override;
    void Finish(IStrokeContext& context) override;
};

}  // namespace DovizIded
}  // namespace Zelbor
