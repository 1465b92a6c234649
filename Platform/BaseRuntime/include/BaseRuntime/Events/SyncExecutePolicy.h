#pragma once

namespace Zelbor {
namespace Core {

// Execution policy of EventHandlerList: listeners are called one after the other on the thread that
// delivers the event.
struct SyncExecutePolicy
{
};

}  // namespace Core
}  // namespace Zelbor
