#pragma once

namespace Zelbor {
namespace Tirvane {

// The own actions of a shape group's context menu; the value is the action's data.
enum class StackOrderAction
{
    MoveForward = 0,
    MoveToFront = 1,
    MoveBackward = 2,
    MoveToBack = 3,
    Split = 4,
};

}  // namespace Tirvane
}  // namespace Zelbor
