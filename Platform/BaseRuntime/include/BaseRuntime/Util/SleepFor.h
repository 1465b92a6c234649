#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

namespace Zelbor {
namespace Core {

// Suspends the calling thread for the given number of milliseconds.
BASERUNTIME_EXPORT void SleepFor(unsigned milliseconds);

}  // namespace Core
}  // namespace Zelbor
