#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <string>

namespace Zelbor {

// The calling thread's stack as text, one frame a line, innermost first (this function excluded).
BASERUNTIME_EXPORT std::string GetCallStack();

}  // namespace Zelbor
