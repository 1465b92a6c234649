#pragma once

#include <MediaCore/Settings/Point.h>

#include <cmath>

namespace Zelbor {
namespace DovizIded {

// Where a shape stands: its centre as fractions of the frame width and height (the frame's centre by
// default), its rotation in degrees, and a flag of the drawer that the shape tools clear whenever the
// user moves the shape.
struct PositionType
{
    double x = 0.5;
    double y = 0.5;
    double angle = 0.0;
    bool flag = false;

    Proc::Geometry::Point<double> GetPoint() const { return {x, y}; }

    // The reals within 1e-5, the flags equal.
    bool operator==(const PositionType& other) const
    {
        constexpr double tolerance = 1e-5;
        return std::fabs(x - other.x) <= tolerance && std::fabs(y - other.y) <= tolerance &&
               std::fabs(angle - other.angle) <= tolerance && flag == other.flag;
    }
    bool operator!=(const PositionType& other) const { return !(*this == other); }
};

}  // namespace DovizIded
}  // namespace Zelbor
