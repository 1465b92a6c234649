#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

namespace Zelbor {
namespace Logging {

// Applies the levels the environment gives (GLOG_v for the verbosity, GLOG_minloglevel for the least
// severity written) and answers whether it gave any.
BASERUNTIME_EXPORT bool ResetLogLevelToEnvironment();

// Sets the verbosity up to which VLOG traces are written (VLOG(30) is the usual trace level).
BASERUNTIME_EXPORT void SetLogLevel(int verbosity);

// Sets the highest severity whose messages are buffered; -1 writes every message at once.
BASERUNTIME_EXPORT void SetLogBufLevel(int level);

}  // namespace Logging
}  // namespace Zelbor
