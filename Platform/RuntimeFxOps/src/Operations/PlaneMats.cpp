/*
 * Turns frame planes into cv::Mat headers and answers the format questions that go with them. Both
 * WrapPlane forms go through Wrap, which first looks the format up with DescribeFormat, so an
 * unknown format throws before any pixel is touched. An absent or empty plane yields an empty Mat
 * instead of an error, which callers have to test for. The headers own no pixels, so the frame
 * must outlive them.
 */
#include "PlaneMats.h"

#include "FillSamples.h"
#include "Geometry/PackedPixels.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

template <class Frame>
cv::Mat Wrap(Frame& frame, int plane)
{
    const Proc::PixFmtDescription& description = DescribeFormat(frame);
    if (plane < 0 || plane >= PixelPlaneCount(description))
        return cv::Mat();
    const auto view = frame.GetPlane(plane);
    const int bytes = description.bytesPerPixel[static_cast<std::size_t>(plane)];
    if (view.IsEmpty() || bytes <= 0)
        return cv::Mat();
    // Columns are pixels, not bytes: a row of 1920 bytes at 3 bytes per pixel gives 640 columns of
    // CV_8UC3. The cast is needed because cv::Mat has no read-only header, so constness rests on
    // the caller.
    return cv::Mat(static_cast<int>(view.rows),
                   static_cast<int>(view.widthBytes / static_cast<std::uint32_t>(bytes)), CV_8UC(bytes),
                   const_cast<std::uint8_t*>(view.data), static_cast<std::size_t>(view.stride));
}

}  // namespace

const Proc::PixFmtDescription& DescribeFormat(const Proc::IDataVideo& frame)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(frame.GetPixelFormat());
    if (!description)
        ThrowEffectError("Unknown pixel format " + std::to_string(frame.GetPixelFormat()));
    return *description;
}

int PixelPlaneCount(const Proc::PixFmtDescription& description)
{
    return (description.flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0 ? 1 : description.planes;
}

cv::Mat WrapPlane(Proc::IDataVideo& frame, int plane)
{
    return Wrap(frame, plane);
}

cv::Mat WrapPlane(const Proc::IDataVideo& frame, int plane)
{
    return Wrap(frame, plane);
}

cv::Size FrameSize(const Proc::IDataVideo& frame)
{
    const Conf::FrameInfo* info = frame.GetFrameInfo();
    return info ? cv::Size(static_cast<int>(info->width), static_cast<int>(info->height)) : cv::Size();
}

cv::Mat AnyByteMask(const Proc::IDataVideo& frame)
{
    const cv::Mat plane = WrapPlane(frame, 0);
    // A single-channel plane is returned as a header over the frame itself, so writing to that
    // mask would change the frame.
    if (plane.empty() || plane.channels() == 1)
        return plane;
    std::vector<cv::Mat> channels;
    cv::split(plane, channels);
    cv::Mat any = channels[0].clone();
    for (std::size_t i = 1; i < channels.size(); ++i)
        cv::bitwise_or(any, channels[i], any);
    return any;
}

bool GetPackedLayout(int format, PackedLayout& layout)
{
    Geometry::PackedLayout packed;
    // Grey layouts are refused too, and layout is left untouched whenever the result is false.
    if (!Geometry::FindPackedLayout(format, packed) || packed.gray)
        return false;
    layout = {packed.bytes, packed.r, packed.g, packed.b, packed.a};
    return true;
}

bool IsFullRangeYuv(int format)
{
    return format == Proc::PIX_FMT_YUVJ420P || format == Proc::PIX_FMT_YUVJ422P ||
           format == Proc::PIX_FMT_YUVJ444P || format == Proc::PIX_FMT_YUVJ440P ||
           format == Proc::PIX_FMT_YUVJ411P;
}

double LimitToExtent(double value, const cv::Size& size)
{
    // Without this test NaN would pass through, as std::min returns its first argument when the
    // comparison fails.
    if (std::isnan(value))
        return 0.0;
    // Only the upper side is bounded: for 640x480, 5000 becomes 640 while -3 stays -3. An empty
    // size gives a limit of 1.
    return std::min(value, static_cast<double>(std::max({size.width, size.height, 1})));
}

int LimitToExtent(int value, const cv::Size& size)
{
    return std::min(value, std::max({size.width, size.height, 1}));
}

std::array<cv::Scalar, 4> ColourSamples(const Proc::PixFmtDescription& description, const Proc::Color& color)
{
    PackedLayout layout;
    // Only the lookup's answer matters here; GRAY8 is named separately because GetPackedLayout
    // turns grey down.
    if (!GetPackedLayout(description.format, layout) && description.format != Proc::PIX_FMT_GRAY8 &&
        description.format != Proc::PIX_FMT_GBRP &&
        (description.flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) == 0)
        ThrowEffectError(std::string("Cannot draw in pixel format ") + description.name);
    return FillSamples(description, color);
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
