#pragma once

#include <BaseRuntime/Exceptions/EffectException.h>

namespace Zelbor {
namespace Proc {

// An effect gave up its work on a stop request of its progress controller: what it leaves is not a result.
// Whoever asked for the stop takes it as the end of the run, not as a failure.
ZELBOR_DECLARE_EXCEPTION(BASERUNTIME_EXPORT, EffectStopped, EffectException);

}  // namespace Proc
}  // namespace Zelbor
