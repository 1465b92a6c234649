#pragma once

#include <Net/NetExport.h>

namespace Zelbor {
namespace Util {

// Registers the value types Qt's network layer passes between its threads. Qt registers them on a
// reply's first use, and two threads doing so at once race: one of them logs "Type conversion already
// registered". Called once on the interface thread before the first network reply, later uses find them
// registered. Safe to call more than once.
NET_EXPORT void RegisterNetworkTypes();

}  // namespace Util
}  // namespace Zelbor
