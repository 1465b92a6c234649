#pragma once

namespace Zelbor {
namespace Tirvane {

// How a row of buttons is laid out: side by side or one below the other.
enum Orientation : int
{
    Horizontal = 0,
    Vertical = 1,
};

}  // namespace Tirvane
}  // namespace Zelbor
