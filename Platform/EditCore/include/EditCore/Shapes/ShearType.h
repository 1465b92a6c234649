#pragma once

#include <EditCore/Shapes/XYTypeT.h>

namespace Zelbor {
namespace DovizIded {

struct ShearTypeTraits
{
    static constexpr double DEFAULT = 0.0;
    static constexpr const char* PREFIX = "Shear";
    static constexpr const char* CLASS_ID = "ShearType";
};

// Horizontal and vertical shear factors, none by default; written as "ShearX" and "ShearY", each only
// when it lies more than 1e-5 away from 0.
using ShearType = XYTypeT<ShearTypeTraits>;

}  // namespace DovizIded
}  // namespace Zelbor
