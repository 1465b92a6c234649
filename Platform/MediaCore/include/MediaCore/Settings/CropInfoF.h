#pragma once

namespace Zelbor {
namespace Proc {

// Room around a rectangle, in fractional pixels: left, right, top and bottom.
struct CropInfoF
{
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

}  // namespace Proc
}  // namespace Zelbor
