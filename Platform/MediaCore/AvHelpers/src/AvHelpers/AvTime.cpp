/*
 * Converts times between the program's global units and a stream's time base. A time base with a
 * zero or negative term gives the lowest 64-bit value, which FFmpeg also uses for no time.
 */
#include <MediaCore/AvHelpers/AvTime.h>

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/rational.h>
}

#include <limits>

namespace Zelbor {
namespace Proc {

namespace {

const AVRational GLOBAL_TIME_BASE = {1, static_cast<int>(GLOBAL_TIME_UNITS_PER_SECOND)};
const std::int64_t NO_VALUE = std::numeric_limits<std::int64_t>::min();

bool IsValid(const AVRational& timeBase)
{
    return timeBase.num > 0 && timeBase.den > 0;
}

std::int64_t Rescale(std::int64_t time, const AVRational& from, const AVRational& to)
{
    // Rounds to the nearest unit, halves away from zero. PASS_MINMAX hands the lowest and highest
    // 64-bit values through unscaled, so a missing time stays missing.
    return av_rescale_q_rnd(time, from, to,
                            static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
}

}  // namespace

std::int64_t global_to_stream(std::int64_t time, const AVRational& timeBase)
{
    return IsValid(timeBase) ? Rescale(time, GLOBAL_TIME_BASE, timeBase) : NO_VALUE;
}

std::int64_t stream_to_global(std::int64_t time, const AVRational& timeBase)
{
    return IsValid(timeBase) ? Rescale(time, timeBase, GLOBAL_TIME_BASE) : NO_VALUE;
}

}  // namespace Proc
}  // namespace Zelbor
