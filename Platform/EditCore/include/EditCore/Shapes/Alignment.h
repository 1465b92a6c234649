#pragma once

#include <MediaCore/Settings/Point.h>

#include <cmath>
#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// The axis along which a shape is aligned to the picture.
enum AlignmentDirection : std::int32_t
{
    AlignmentHorizontal = 0,
    AlignmentVertical = 1,
};

// Where on that axis: the near edge (left or top), the centre, or the far edge (right or bottom).
enum AlignmentValue : std::int32_t
{
    AlignmentNear = 1,
    AlignmentCentre = 2,
    AlignmentFar = 3,
};

// Two points in fractions of the frame that lie within 1e-5 of each other on both axes.
inline bool IsEqual(const Proc::Geometry::Point<double>& a, const Proc::Geometry::Point<double>& b)
{
    constexpr double tolerance = 1e-5;
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace DovizIded
}  // namespace Zelbor
