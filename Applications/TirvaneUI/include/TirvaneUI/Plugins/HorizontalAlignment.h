#pragma once

namespace Zelbor {
namespace Tirvane {

// Where the tool bar puts a tool's button.
enum HorizontalAlignment : int
{
    AlignCenter = 0,  // the centre row: draggable, subject to the "More" overflow
    AlignRight = 1,   // the right container
    AlignLeft = 2,    // the left container
};

}  // namespace Tirvane
}  // namespace Zelbor
