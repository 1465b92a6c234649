#pragma once

#include <opencv2/core.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// Fills the pixels of an 8-bit image of one or three channels under the non-zero pixels of the mask (one
// byte per pixel, of the image's size) from their surroundings by Telea's fast-marching method, in place.
// The bytes are those of cv::inpaint with INPAINT_TELEA and the same radius (rounded and kept to 1...100
// as it does), pixel for pixel: the same arrival times, the same order of filling, the same weights and
// sums. Each neighbour's weight is worked out once for all channels, its distance term once for the
// whole image.
void InpaintTelea(cv::Mat& image, const cv::Mat& mask, double radius);

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
