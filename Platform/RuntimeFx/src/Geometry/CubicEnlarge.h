#pragma once

#include <opencv2/core.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Bicubic enlargement of an 8-bit plane of 3 or 4 channels (packed colour pixels) into target (already of
// its final size and type), with OpenCV's cubic kernel (A = -0.75), pixel centres and replicated edges;
// every byte lies within 1 of cv::resize with INTER_CUBIC. Rows are worked in 16-bit fixed point, each
// source row filtered across once per stripe and kept while the output rows that need it are made.
// Returns false, writing nothing, when the plane does not fit (another depth or channel count, or a
// shrinking direction): the caller then resizes with OpenCV.
bool EnlargeCubic(const cv::Mat& source, cv::Mat& target);

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
