#pragma once

namespace Zelbor {
namespace Tirvane {

// The value kept between lower and upper: the lower bound below it, the upper bound above it. A NaN
// passes through unchanged.
template <class T>
T Saturate(T value, T lower, T upper)
{
    if (value < lower)
        return lower;
    if (upper < value)
        return upper;
    return value;
}

}  // namespace Tirvane
}  // namespace Zelbor
