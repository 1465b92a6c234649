#pragma once

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The sides a border grip moves; a corner is the sum of its two sides.
enum BorderResizerType
{
    Left = 1,
    Right = 2,
    Top = 4,
    Bottom = 8,
    TopLeft = Top | Left,
    TopRight = Top | Right,
    BottomLeft = Bottom | Left,
    BottomRight = Bottom | Right,
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
