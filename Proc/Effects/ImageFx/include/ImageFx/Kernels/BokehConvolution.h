#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Frames/PlaneTemplate.h>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {

// The bokeh blur's convolution of a frame of packed 3-byte pixels (the three channels alike). Every byte
// b becomes v = b / 255, times gain when v exceeds threshold; the values are mirrored about the frame's
// edges (the edge not repeated) by kernelWidth / 2 pixels on the left and kernelHeight / 2 rows on top,
// the rest of the kernel's size on the right and at the bottom; then output byte (x, y) is the sum over
// the kernel of weight (j, i) times the padded value at (x + i, y + j), times 255 / kernelSum, rounded
// and clamped to 0..255. The kernel is given in row order, turned by 180 degrees from the shape, so the
// sum is a true convolution with the shape. The frame must be wider and taller than the kernel and
// kernelSum must not be 0. Rows are worked on in parallel stripes; the result does not depend on the
// number of threads.
IMAGEFX_EXPORT void BokehConvolve(const ConstPlane& source, std::uint32_t width, std::uint32_t height,
                                  const std::vector<float>& kernel, std::uint32_t kernelWidth,
                                  std::uint32_t kernelHeight, float kernelSum, float threshold, float gain,
                                  const Plane& target);

}  // namespace Proc
}  // namespace Zelbor
