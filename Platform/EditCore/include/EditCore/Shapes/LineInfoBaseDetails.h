#pragma once

#include <cstdint>

namespace Zelbor {
namespace DovizIded {
namespace LineInfoBaseDetails {

// How a line of a shape is drawn: its dash style and its width, which the multiplier scales.
struct RenderingTypeLineBase
{
    enum StyleType : std::int32_t
    {
        Solid = 0,
        Dash = 1,
        Dot = 2,
        DashDot = 3,
        DashDotDot = 4,
    };

    StyleType Style = Solid;
    std::uint32_t Multiplier = 1;
    double Width = 0.0;
};

}  // namespace LineInfoBaseDetails
}  // namespace DovizIded
}  // namespace Zelbor
