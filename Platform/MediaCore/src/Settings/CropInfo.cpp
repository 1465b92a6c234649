/*
 * Builds up a rectangle with exclusive right and bottom edges, from single pixels or from other
 * rectangles.
 */
#include <MediaCore/Settings/CropInfo.h>

#include <algorithm>
#include <limits>

namespace Zelbor {
namespace Proc {

CropInfo CropInfo::Empty()
{
    constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    // The edges are inverted, with left and top at the maximum and right and bottom at 0.
    return CropInfo(none, 0, none, 0);
}

void CropInfo::Apart(std::uint32_t x, std::uint32_t y)
{
    // The pixel at the largest coordinate cannot be held with an exclusive right or bottom edge.
    const std::uint32_t x1 = x == std::numeric_limits<std::uint32_t>::max() ? x : x + 1;
    const std::uint32_t y1 = y == std::numeric_limits<std::uint32_t>::max() ? y : y + 1;
    // An empty rectangle becomes the single pixel, so (3, 5) gives left 3, right 4, top 5, bottom
    // 6.
    if (IsEmpty()) {
        *this = CropInfo(x, x1, y, y1);
        return;
    }
    left = std::min(left, x);
    right = std::max(right, x1);
    top = std::min(top, y);
    bottom = std::max(bottom, y1);
}

CropInfo CropInfo::Union(const CropInfo& other) const
{
    // An empty side is left out, so its edges cannot stretch the result.
    if (other.IsEmpty())
        return *this;
    if (IsEmpty())
        return other;
    return CropInfo(std::min(left, other.left), std::max(right, other.right), std::min(top, other.top),
                    std::max(bottom, other.bottom));
}

}  // namespace Proc
}  // namespace Zelbor
