#pragma once

#include <opencv2/core.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// Holes whose widest part lies further than this from their edge (in pixels) are filled from patches of
// the picture; narrower ones (scratches, small spots) by Telea's method, which is at its best there.
constexpr double BROAD_HOLE_DEPTH = 8.0;

// How deep into its hole the furthest pixel of the mask lies: its greatest distance from a pixel that is
// not masked (the picture's edge does not count as one).
double HoleDepth(const cv::Mat& mask);

// How far around a hole of the given depth the patch fill reads its patches.
int PatchFillReach(double depth);

// The connected parts of the mask (non-zero bytes) whose depth exceeds BROAD_HOLE_DEPTH: 255 there, 0
// elsewhere; empty when there are none.
cv::Mat BroadHoles(const cv::Mat& mask);

// Fills the pixels of an 8-bit image of one or three channels under the non-zero bytes of `hole` with
// texture taken from the rest of the image, coarse to fine: at each scale every patch that touches the
// hole looks for the most alike patch wholly outside it, and each hole pixel becomes the weighted mean of
// what the patches over it propose; the coarsest scale starts from the membrane over the pixels next to
// the hole. Where the picture around the hole is smooth (a plane lies close to its blurred colours), the
// patches come from no further around the hole than it is deep and only their fine texture (grain) is
// kept, laid on the membrane over the blurred colours around, so that no seam or outline shows. Pixels
// under the non-zero bytes of `unread` (of the image's size; may be empty) are neither read nor written.
// The result depends on the inputs alone. Returns false, leaving the image as it was, where the image
// holds no patch wholly outside the hole to take texture from.
bool InpaintByPatches(cv::Mat& image, const cv::Mat& hole, const cv::Mat& unread);

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
