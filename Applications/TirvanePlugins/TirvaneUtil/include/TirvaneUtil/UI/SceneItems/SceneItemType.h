#pragma once

namespace Zelbor {
namespace Tirvane {

// The kinds of a shape group's child items.
enum class SceneItemType
{
    MainItem = 1,
    CloseButton = 2,
    CornerResizer = 3,
    RotateGrip = 4,
    ResizeRotateGrip = 5,
    SideResizer = 6,
    AddButton = 7,
};

}  // namespace Tirvane
}  // namespace Zelbor
