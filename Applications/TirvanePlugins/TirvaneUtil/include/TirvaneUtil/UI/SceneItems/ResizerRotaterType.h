#pragma once

namespace Zelbor {
namespace Tirvane {

// The kinds of grip that resize or turn a shape group.
enum class ResizerRotaterType
{
    Resizer = 0,
    Rotater = 1,
    ResizerRotater = 2,
};

}  // namespace Tirvane
}  // namespace Zelbor
