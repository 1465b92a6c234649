/*
 * Sets glog's verbosity, minimum level and buffering level through its global flags. Values from
 * the environment count only when they are whole integers, and a flag without one keeps its
 * present value.
 */
#include <BaseRuntime/Logging/Logging.h>

#include <glog/logging.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace Zelbor {
namespace Logging {
namespace {

std::optional<int> IntegerFromEnvironment(const char* name)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return std::nullopt;
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        // stoi stops at the first character that does not fit: "2x" gives 2 with used at 1 of 2
        // characters, so it is rejected.
        if (used != std::string(text).size())
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool ResetLogLevelToEnvironment()
{
    const std::optional<int> verbosity = IntegerFromEnvironment("GLOG_v");
    const std::optional<int> minLevel = IntegerFromEnvironment("GLOG_minloglevel");
    if (verbosity)
        FLAGS_v = *verbosity;
    if (minLevel)
        FLAGS_minloglevel = *minLevel;
    return verbosity.has_value() || minLevel.has_value();
}

void SetLogLevel(int verbosity)
{
    FLAGS_v = verbosity;
}

void SetLogBufLevel(int level)
{
    FLAGS_logbuflevel = level;
}

}  // namespace Logging
}  // namespace Zelbor
