#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/Property/Property.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace Core {

// A Container named name with the children "time" (Int) and "count" (UInt).
BASERUNTIME_EXPORT Property MakeStatistics(const std::string& name, std::int64_t time, std::uint64_t count);

// The root of a statistics tree: an unnamed Container without children.
BASERUNTIME_EXPORT Property GetRootItem();

}  // namespace Core
}  // namespace Zelbor
