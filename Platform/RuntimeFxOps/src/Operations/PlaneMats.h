#pragma once

#include "EffectError.h"

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>

#include <opencv2/core.hpp>

#include <array>
#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// Helpers that let OpenCV work on the planes of runtime frames where they lie: a plane becomes a
// cv::Mat header over the frame's own pixels with the frame's stride, so narrowed frames and shared
// copies are read and written in place.

// The description of the frame's pixel format; EffectException for a format the runtime does not know.
const Proc::PixFmtDescription& DescribeFormat(const Proc::IDataVideo& frame);

// The planes of the format that hold pixels (the palette of PAL8 does not).
int PixelPlaneCount(const Proc::PixFmtDescription& description);

// Plane index of the frame as an 8-bit image with one channel per byte of a pixel; empty when the
// plane is. The read-only form must not be written through.
cv::Mat WrapPlane(Proc::IDataVideo& frame, int plane);
cv::Mat WrapPlane(const Proc::IDataVideo& frame, int plane);

// Width and height of the frame.
cv::Size FrameSize(const Proc::IDataVideo& frame);

// A mask frame as one byte per pixel: plane 0, where a pixel of a packed frame counts when any of its
// bytes is non-zero (then a new image). Empty when the plane is.
cv::Mat AnyByteMask(const Proc::IDataVideo& frame);

// Where red, green, blue and alpha lie in a pixel of a packed RGB format (-1: not there); channels
// is the number of bytes of a pixel.
struct PackedLayout
{
    int channels = 0;
    int red = -1;
    int green = -1;
    int blue = -1;
    int alpha = -1;
};

// False for formats that are not packed RGB. Read from the geometry effects' table of packed layouts.
bool GetPackedLayout(int format, PackedLayout& layout);

// Whether the format is planar YUV with full-range samples (the YUVJ formats).
bool IsFullRangeYuv(int format);

// The samples that a colour becomes in each plane of the format, as Fill writes them (FillSamples);
// EffectException for PAL8, whose frames are not drawn into.
std::array<cv::Scalar, 4> ColourSamples(const Proc::PixFmtDescription& description, const Proc::Color& color);

// Radii and standard deviations beyond the longer side of an image change nothing more; values that
// come from presets and project files are kept to it, so that absurd ones cannot ask for kernels of
// gigabytes. NaN becomes 0.
double LimitToExtent(double value, const cv::Size& size);
int LimitToExtent(int value, const cv::Size& size);

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
