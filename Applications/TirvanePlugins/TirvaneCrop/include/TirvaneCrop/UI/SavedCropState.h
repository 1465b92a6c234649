#pragma once

#include <cstdint>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {

// The crop panel's frame while the crop mode is inactive, restored when it comes back.
struct SavedCropState
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool keepRatio = false;
    std::int32_t presetId = 0;
};

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
