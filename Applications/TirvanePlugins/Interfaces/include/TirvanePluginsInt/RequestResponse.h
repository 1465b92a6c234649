#pragma once

namespace Zelbor {
namespace Tirvane {

// The reply of a tool-change request: any receiver may refuse the switch by clearing accepted.
struct RequestResponse
{
    int toolId = -1;
    // 0 a click (or an emulated one), 2 pasting an image, 3 the document reported another tool.
    int reason = 0;
    bool accepted = true;
};

}  // namespace Tirvane
}  // namespace Zelbor
