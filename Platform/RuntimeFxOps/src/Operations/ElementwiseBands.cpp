/*
 * Cuts an image's rows into bands for OpenCV's pool and finds the row multiple that suits
 * element-wise calls on them.
 */
#include "ElementwiseBands.h"

#include <algorithm>
#include <numeric>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

void ForEachBand(int rows, int minRows, int quantum, const std::function<void(const cv::Range&)>& band)
{
    const int threads = std::max(1, cv::getNumThreads());
    const int count = std::min(2 * threads, rows / std::max(1, minRows));
    // Also taken for zero rows, so band must accept an empty range.
    if (count < 2) {
        band(cv::Range(0, rows));
        return;
    }
    const int step = std::max(1, quantum);
    // Both divisions round up: 100 rows, count 8 and step 16 give 13, then 16 rows a band, hence 7
    // bands, the last of 4 rows.
    const int perBand = ((rows + count - 1) / count + step - 1) / step * step;
    const int bands = (rows + perBand - 1) / perBand;
    cv::parallel_for_(
        cv::Range(0, bands),
        [&](const cv::Range& range) {
            for (int index = range.start; index < range.end; ++index)
                band(cv::Range(index * perBand, std::min(rows, (index + 1) * perBand)));
        },
        bands);
}

int ElementwiseQuantum(const cv::Mat& image)
{
    // Wider than any vector loop OpenCV unrolls.
    constexpr int LOOP_BYTES = 256;
    if (!image.isContinuous())
        return 1;
    const int rowBytes = static_cast<int>(image.cols * image.elemSize());
    // Rows of 300 bytes share a factor 4 with 256, so 64 rows fill whole blocks.
    return LOOP_BYTES / std::gcd(std::max(1, rowBytes), LOOP_BYTES);
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
