#pragma once

namespace Zelbor {
namespace Tirvane {

// What the feedback dialog shows.
enum FeedbackDialogMode : int
{
    // The feedback form with its close strip (the "Leave feedback" menu action).
    FeedbackDialogModeDefault = 0,
};

}  // namespace Tirvane
}  // namespace Zelbor
