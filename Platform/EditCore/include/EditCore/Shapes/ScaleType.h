#pragma once

#include <EditCore/Shapes/XYTypeT.h>

namespace Zelbor {
namespace DovizIded {

struct ScaleTypeTraits
{
    static constexpr double DEFAULT = 1.0;
    static constexpr const char* PREFIX = "Scale";
    static constexpr const char* CLASS_ID = "ScaleType";
};

// A scale on both axes, 1:1 by default; written as "ScaleX" and "ScaleY", each only when it differs from
// 1 by more than 1e-5.
using ScaleType = XYTypeT<ScaleTypeTraits>;

}  // namespace DovizIded
}  // namespace Zelbor
