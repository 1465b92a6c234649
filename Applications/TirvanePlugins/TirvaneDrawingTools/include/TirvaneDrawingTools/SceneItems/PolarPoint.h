#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QPointF>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// An offset in polar form: its angle in degrees (atan2, in [-180, 180]) and its length. Sums and
// differences work on both parts separately; the angle is not wrapped.
struct TIRVANEDRAWINGTOOLS_EXPORT PolarPoint
{
    PolarPoint() = default;
    PolarPoint(double angle, double radius) : angle(angle), radius(radius) {}
    explicit PolarPoint(const QPointF& offset);

    PolarPoint operator+(const PolarPoint& other) const
    {
        return {angle + other.angle, radius + other.radius};
    }
    PolarPoint operator-(const PolarPoint& other) const
    {
        return {angle - other.angle, radius - other.radius};
    }

    double angle = 0.0;
    double radius = 0.0;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
