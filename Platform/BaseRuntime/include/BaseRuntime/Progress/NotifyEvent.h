#pragma once

namespace Zelbor {
namespace Core {

// Events of a run reported through IProgressController::Notify.
enum NotifyEvent : int
{
    NotifyStarted = 1,   // a run begins
    NotifyFinished = 2,  // the run ended normally
    NotifyStopped = 3,   // the run ended on a stop request
    NotifyFailed = 4,    // the run failed (effects also report a stop this way)
};

}  // namespace Core
}  // namespace Zelbor
