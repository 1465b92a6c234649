#pragma once

namespace Zelbor {
namespace Tirvane {

// The two ways of comparing the edited image with the unedited one.
enum CompareType : int
{
    // The unedited image instead of the edited one, while held.
    CompareOverlay = 0,
    // Unedited and edited image side by side.
    CompareSideBySide = 1,
};

}  // namespace Tirvane
}  // namespace Zelbor
