#pragma once

#include <cstdint>

namespace Zelbor {
namespace Conf {

// The description of a frame: its size in pixels and its pixel aspect ratio.
struct FrameInfo
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t aspectNum = 1;
    std::int32_t aspectDen = 1;

    bool operator==(const FrameInfo& other) const
    {
        return width == other.width && height == other.height && aspectNum == other.aspectNum &&
               aspectDen == other.aspectDen;
    }
    bool operator!=(const FrameInfo& other) const { return !(*this == other); }
};

}  // namespace Conf
}  // namespace Zelbor
