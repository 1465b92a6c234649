#pragma once

#include <MediaCore/MediaCoreExport.h>

#include <cstdint>

namespace Zelbor {
namespace Proc {

// Four amounts in the order left, right, top, bottom. As margins (pad, tiling) they are the widths added
// or cut on each side. As a box they are a rectangle with right and bottom exclusive: the region at
// (left, top) of (right - left) x (bottom - top). The empty box is left = top = 0xFFFFFFFF,
// right = bottom = 0; any box with right <= left or bottom <= top counts as empty.
struct MEDIACORE_EXPORT CropInfo
{
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    std::uint32_t top = 0;
    std::uint32_t bottom = 0;

    CropInfo() = default;
    CropInfo(std::uint32_t l, std::uint32_t r, std::uint32_t t, std::uint32_t b)
        : left(l), right(r), top(t), bottom(b)
    {
    }

    // The empty box, the start of a box grown with Apart.
    static CropInfo Empty();

    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Size of the box; 0 for an empty one.
    std::uint32_t Width() const { return right > left ? right - left : 0; }
    std::uint32_t Height() const { return bottom > top ? bottom - top : 0; }

    // Grows the box to hold pixel (x, y); an empty box becomes that pixel.
    void Apart(std::uint32_t x, std::uint32_t y);
    // The smallest box holding both boxes; an empty one adds nothing.
    CropInfo Union(const CropInfo& other) const;

    bool operator==(const CropInfo& other) const
    {
        return left == other.left && right == other.right && top == other.top && bottom == other.bottom;
    }
    bool operator!=(const CropInfo& other) const { return !(*this == other); }
};

}  // namespace Proc
}  // namespace Zelbor
