#pragma once

#include <AvHelpers/AvHelpersExport.h>

#include <cstdint>

struct AVRational;

namespace Zelbor {
namespace Proc {

// The runtime's times (of frames and packets) count microseconds.
constexpr std::int64_t GLOBAL_TIME_UNITS_PER_SECOND = 1000000;

// A time of the runtime in units of a stream's time base, and back; rounded to the nearest unit,
// halves away from zero. INT64_MIN (no value) stays INT64_MIN, and so does every time for a time base
// that is not positive.
AVHELPERS_EXPORT std::int64_t global_to_stream(std::int64_t time, const AVRational& timeBase);
AVHELPERS_EXPORT std::int64_t stream_to_global(std::int64_t time, const AVRational& timeBase);

}  // namespace Proc
}  // namespace Zelbor
