#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <string>

namespace Zelbor {

// The calling thread's stack as text, one frame a line, innermost first (this function excluded).
BASERUNTIME_EXPORT std::string GetCallStack();

// The calling thread's stack as its raw return addresses (this function excluded), cheap enough to take
// on every throw: a short text that SymbolizeCallStack turns into the text GetCallStack gives. Names are
// looked up only when the stack is shown or logged.
BASERUNTIME_EXPORT std::string CaptureCallStack();

// The text of a stack CaptureCallStack took, one frame a line with its function, file and line where
// known; any other text (a stack already symbolised) as it is.
BASERUNTIME_EXPORT std::string SymbolizeCallStack(const std::string& stack);

}  // namespace Zelbor
