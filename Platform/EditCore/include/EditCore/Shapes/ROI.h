#pragma once

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// A region of a frame in pixels: its top-left corner (which may lie outside the frame, for a region
// larger than the frame) and its size.
struct ROI
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const ROI& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const ROI& other) const { return !(*this == other); }
};

}  // namespace DovizIded
}  // namespace Zelbor
