/*
 * Splits rows into bands of similar pixel count and runs a callback on each, one after another for
 * small jobs and through OpenCV's thread pool otherwise.
 */
#include "Effects/RowBands.h"

#include <opencv2/core.hpp>

#include <algorithm>

namespace Zelbor {
namespace Proc {
namespace RowBands {

namespace {

// A width of 1920 gives 32768 / 1920 = 17 rows, so 1080 rows make 64 bands, the last with 9 rows.
// A width of 0 counts as 1 to avoid dividing by zero.
std::uint32_t RowsPerBand(std::uint64_t width)
{
    return static_cast<std::uint32_t>(
        std::max<std::uint64_t>(1, BAND_PIXELS / std::max<std::uint64_t>(width, 1)));
}

}  // namespace

std::uint32_t Count(std::uint32_t rows, std::uint64_t width)
{
    const std::uint32_t per = RowsPerBand(width);
    return (rows + per - 1) / per;
}

void ForEach(std::uint32_t rows, std::uint64_t width,
             const std::function<void(std::uint32_t, std::uint32_t, std::uint32_t)>& band)
{
    const std::uint32_t per = RowsPerBand(width);
    const std::uint32_t bands = Count(rows, width);
    const auto run = [&](std::uint32_t index) {
        const std::uint32_t first = index * per;
        band(index, first, std::min(rows, first + per));
    };
    if (std::uint64_t{rows} * width < PARALLEL_PIXELS || bands < 2) {
        for (std::uint32_t index = 0; index < bands; ++index)
            run(index);
        return;
    }
    cv::parallel_for_(cv::Range(0, static_cast<int>(bands)), [&](const cv::Range& range) {
        for (int index = range.start; index < range.end; ++index)
            run(static_cast<std::uint32_t>(index));
    });
}

}  // namespace RowBands
}  // namespace Proc
}  // namespace Zelbor
