#pragma once

#include <BaseRuntime/Exceptions/ProcException.h>

namespace Zelbor {
namespace Proc {

// An effect could not run on its input.
ZELBOR_DECLARE_EXCEPTION(BASERUNTIME_EXPORT, EffectException, ProcException);

}  // namespace Proc
}  // namespace Zelbor
