#pragma once

#include <PictureParams/Face.h>

#include <opencv2/core.hpp>

#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {

// The descriptor a face recognizer learns a face by: the face is turned and scaled so that its eyes lie
// level at fixed places of a SIDE x SIDE picture, and that picture's local binary pattern histograms
// (8 by 8 cells of 256 bins each, every cell normalised) are the descriptor.
class FaceDescriptor
{
public:
    static constexpr int SIDE = 96;

    // Throws EffectException when the face has no eyes to align it by.
    static std::vector<float> Compute(const cv::Mat& gray, const Proc::Face& face);
};

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
