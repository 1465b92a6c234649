#pragma once

#include <BaseRuntime/Exceptions/ProcException.h>

namespace Zelbor {
namespace Proc {

// A filter could not process a frame.
ZELBOR_DECLARE_EXCEPTION(BASERUNTIME_EXPORT, FilterException, ProcException);

}  // namespace Proc
}  // namespace Zelbor
