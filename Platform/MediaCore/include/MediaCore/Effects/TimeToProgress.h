#pragma once

#include <MediaCore/MediaCoreExport.h>

#include <cstdint>

namespace Zelbor {
namespace Proc {

// Maps a time of an effect's run to its progress, 0 to 1.
struct MEDIACORE_EXPORT TimeToProgress
{
    using Function = double (*)(std::int64_t time, std::int64_t start, std::int64_t end);

    // (time - start) / (end - start); 0 when the range is empty.
    static double Linear(std::int64_t time, std::int64_t start, std::int64_t end);

    std::int64_t start = 0;
    std::int64_t end = 1000000;
    Function function = &Linear;

    double operator()(std::int64_t time) const { return function ? function(time, start, end) : 0.0; }
};

}  // namespace Proc
}  // namespace Zelbor
