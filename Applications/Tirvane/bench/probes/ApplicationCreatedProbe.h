#pragma once

#include "FirstPaintProbe.h"

#include <chrono>
#include <cstdio>

namespace Zelbor {
namespace Bench {

// The monotonic time now, in nanoseconds of the steady clock (the system-wide monotonic clock here).
inline long long SteadyNanoseconds()
{
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count());
}

// Prints, on one line, the moment the application object stood ready, the shared libraries mapped then and
// the moment `main` was entered (monotonic nanoseconds), for the benchmark that spawned the program.
inline void ReportApplicationCreated(long long mainEntered)
{
    const long long created = SteadyNanoseconds();
    std::printf("%lld %d %lld\n", created, MappedLibraries(), mainEntered);
    std::fflush(stdout);
}

}  // namespace Bench
}  // namespace Zelbor
