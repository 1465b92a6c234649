#pragma once

#include <EditCore/Shapes/XYTypeT.h>

namespace Zelbor {
namespace DovizIded {

struct ProjectionTypeTraits
{
    static constexpr double DEFAULT = 0.0;
    static constexpr const char* PREFIX = "Projection";
    static constexpr const char* CLASS_ID = "ProjectionType";
};

// A perspective: degrees about the vertical (X) and the horizontal (Y) axis, none by default; written as
// "ProjectionX" and "ProjectionY", each only when it lies more than 1e-5 away from 0.
using ProjectionType = XYTypeT<ProjectionTypeTraits>;

}  // namespace DovizIded
}  // namespace Zelbor
