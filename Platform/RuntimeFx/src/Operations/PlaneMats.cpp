/*
 * Lets the operations see a frame's planes as OpenCV matrices and turns a colour into the sample
 * values that each pixel format stores. WrapPlane finds the frame's format through DescribeFormat
 * and lays a cv::Mat over the plane's memory without copying, so the Mat must not outlive that
 * memory. ColourSamples tries packed, grey, planar RGB and planar YUV formats in that order and
 * throws for the rest.
 */
#include "PlaneMats.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

std::uint8_t ToByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

template <class Frame>
cv::Mat Wrap(Frame& frame, int plane)
{
    const Proc::PixFmtDescription& description = DescribeFormat(frame);
    if (plane < 0 || plane >= PixelPlaneCount(description))
        return cv::Mat();
    const auto view = frame.GetPlane(plane);
    const int bytes = description.bytesPerPixel[static_cast<std::size_t>(plane)];
    // An empty Mat, not an exception, marks a plane without pixels; testing bytes also keeps the
    // division below from dividing by zero.
    if (view.IsEmpty() || bytes <= 0)
        return cv::Mat();
    // Columns are pixels and channels are bytes: a widthBytes of 5760 at 3 bytes a pixel gives
    // 1920 columns of CV_8UC3. cv::Mat takes only a non-const pointer, so a Mat made from a const
    // frame must only be read.
    return cv::Mat(static_cast<int>(view.rows),
                   static_cast<int>(view.widthBytes / static_cast<std::uint32_t>(bytes)), CV_8UC(bytes),
                   const_cast<std::uint8_t*>(view.data), static_cast<std::size_t>(view.stride));
}

}  // namespace

// Never returns, and callers rely on it: DescribeFormat dereferences its pointer after the call,
// and ColourSamples ends without a return.
void ThrowEffectError(const std::string& description)
{
    BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(description)));
}

const Proc::PixFmtDescription& DescribeFormat(const Proc::IDataVideo& frame)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(frame.GetPixelFormat());
    if (!description)
        ThrowEffectError("Unknown pixel format " + std::to_string(frame.GetPixelFormat()));
    return *description;
}

// A palette format counts as one plane whatever its planes field says, so WrapPlane gives an empty
// Mat for plane 1.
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

// Sets the bytes per pixel, then the byte offsets of red, green, blue and alpha, with -1 for no
// alpha; BGRA gives 4, 2, 1, 0, 3. On false the layout is left as it was.
bool GetPackedLayout(int format, PackedLayout& layout)
{
    switch (format) {
        case Proc::PIX_FMT_RGB24:
            layout = {3, 0, 1, 2, -1};
            return true;
        case Proc::PIX_FMT_BGR24:
            layout = {3, 2, 1, 0, -1};
            return true;
        case Proc::PIX_FMT_ARGB:
            layout = {4, 1, 2, 3, 0};
            return true;
        case Proc::PIX_FMT_RGBA:
            layout = {4, 0, 1, 2, 3};
            return true;
        case Proc::PIX_FMT_ABGR:
            layout = {4, 3, 2, 1, 0};
            return true;
        case Proc::PIX_FMT_BGRA:
            layout = {4, 2, 1, 0, 3};
            return true;
        case Proc::PIX_FMT_0RGB:
            layout = {4, 1, 2, 3, -1};
            return true;
        case Proc::PIX_FMT_RGB0:
            layout = {4, 0, 1, 2, -1};
            return true;
        case Proc::PIX_FMT_0BGR:
            layout = {4, 3, 2, 1, -1};
            return true;
        case Proc::PIX_FMT_BGR0:
            layout = {4, 2, 1, 0, -1};
            return true;
        default:
            return false;
    }
}

bool IsFullRangeYuv(int format)
{
    return format == Proc::PIX_FMT_YUVJ420P || format == Proc::PIX_FMT_YUVJ422P ||
           format == Proc::PIX_FMT_YUVJ444P || format == Proc::PIX_FMT_YUVJ440P ||
           format == Proc::PIX_FMT_YUVJ411P;
}

double LimitToExtent(double value, const cv::Size& size)
{
    // std::min would pass a NaN through, as comparisons with it are false.
    if (std::isnan(value))
        return 0.0;
    // Only the upper side is limited: in a 1920x1080 frame 5000 becomes 1920 but -5 stays -5. An
    // empty frame limits to 1.
    return std::min(value, static_cast<double>(std::max({size.width, size.height, 1})));
}

int LimitToExtent(int value, const cv::Size& size)
{
    return std::min(value, std::max({size.width, size.height, 1}));
}

std::uint8_t LumaOf(const Proc::Color& color)
{
    return ToByte(0.299 * color.r + 0.587 * color.g + 0.114 * color.b);
}

std::array<cv::Scalar, 4> ColourSamples(const Proc::PixFmtDescription& description, const Proc::Color& color)
{
    std::array<cv::Scalar, 4> samples{};
    const double r = color.r;
    const double g = color.g;
    const double b = color.b;
    PackedLayout layout;
    if (GetPackedLayout(description.format, layout)) {
        // Starting from 255 keeps the padding byte of formats such as RGB0 at 255, since their
        // alpha offset is -1.
        cv::Scalar packed(255, 255, 255, 255);
        packed[layout.red] = r;
        packed[layout.green] = g;
        packed[layout.blue] = b;
        if (layout.alpha >= 0)
            packed[layout.alpha] = color.a;
        samples[0] = packed;
        return samples;
    }
    if (description.format == Proc::PIX_FMT_GRAY8) {
        samples[0] = cv::Scalar::all(LumaOf(color));
        return samples;
    }
    if (description.format == Proc::PIX_FMT_GBRP) {
        samples[0] = cv::Scalar::all(g);
        samples[1] = cv::Scalar::all(b);
        samples[2] = cv::Scalar::all(r);
        return samples;
    }
    if ((description.flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) != 0) {
        double luma = 0.0;
        double cb = 0.0;
        double cr = 0.0;
        if (IsFullRangeYuv(description.format)) {
            luma = 0.299 * r + 0.587 * g + 0.114 * b;
            cb = 128.0 - 0.168736 * r - 0.331264 * g + 0.5 * b;
            // Pure red gives 128 + 127.5 = 255.5 here, which ToByte clamps to 255.
            cr = 128.0 + 0.5 * r - 0.418688 * g - 0.081312 * b;
        } else {
            // The luma weights add up to 219, so luma runs from 16 to 235; pure red gives 81, 90
            // and 240.
            luma = 16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0;
            cb = 128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0;
            cr = 128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0;
        }
        samples[0] = cv::Scalar::all(ToByte(luma));
        samples[1] = cv::Scalar::all(ToByte(cb));
        samples[2] = cv::Scalar::all(ToByte(cr));
        samples[3] = cv::Scalar::all(color.a);
        return samples;
    }
    ThrowEffectError(std::string("Cannot draw in pixel format ") + description.name);
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
