#pragma once

#include <opencv2/core.hpp>

#include <cstddef>
#include <functional>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// Operations keep their work images between runs on frames of up to this many pixels (slider previews
// render on about three megapixels at most) and free them after larger ones, so that a full-size apply
// leaves no memory held.
constexpr std::size_t KEPT_WORK_PIXELS = std::size_t{1} << 22;

// Frees the images when the frame they served was larger than KEPT_WORK_PIXELS.
template <class... Images>
void FreeLargeWork(std::size_t pixels, Images&... images)
{
    if (pixels > KEPT_WORK_PIXELS)
        (images.release(), ...);
}

// Calls band(rows) for bands of an image's rows spread over OpenCV's pool: about two bands a thread, each
// of at least minRows rows (one call over all rows when the image has too few). Every band but the last
// holds a multiple of quantum rows.
void ForEachBand(int rows, int minRows, int quantum, const std::function<void(const cv::Range&)>& band);

// The number of rows a band of the image should hold a multiple of, so that an element-wise OpenCV call
// on each band splits the bytes between its vector loop and its tail as one call over the whole image
// does: continuous images are processed as one long row.
int ElementwiseQuantum(const cv::Mat& image);

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
