#pragma once

namespace Zelbor {
namespace Tirvane {

// The kinds of grip that resize or turn a shape group: bit 1 resizes, bit 2 turns.
enum class ResizerRotaterType
{
    Resize = 1,
    Rotate = 2,
    ResizeRotate = 3,
};

}  // namespace Tirvane
}  // namespace Zelbor
