#pragma once

#include <opencv2/core.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// Smoothing of a colour picture that keeps its edges: the recursive filter of the domain transform
// (Gastal and Oliveira), a Gaussian-like smoothing of the given standard deviations whose spread stops
// where the colours step by much more than RANGE. Skin, sky and other surfaces lose their grain; eyes,
// brows, lips, hair and outlines stay where they are, and a surface keeps its mean colour.
//
// Steps are measured on a guide, the picture softened by a Gaussian of GUIDE_SHARE of the smoothing, so
// that grain itself does not count as edges. Each of the two passes runs along the rows and then along
// the columns; bands of rows and columns run over OpenCV's pool, and the result does not depend on the
// pool's size. The work costs the same for every standard deviation.
class EdgeAwareSmoothing
{
public:
    // Colour levels, summed over blue, green and red, of a step between neighbours that lets about a fifth
    // through of what flat colour would; larger steps let less through.
    static constexpr double RANGE = 30.0;
    // The guide's softening, as a share of the smoothing's standard deviation.
    static constexpr double GUIDE_SHARE = 0.05;
    static constexpr int PASSES = 2;

    // colours: 8-bit blue, green, red and maybe a fourth channel, which is left as it is; smoothed in
    // place. sigmaX and sigmaY are the standard deviations along rows and columns in pixels; one that is
    // not positive leaves that direction alone.
    static void Apply(cv::Mat& colours, double sigmaX, double sigmaY);
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
