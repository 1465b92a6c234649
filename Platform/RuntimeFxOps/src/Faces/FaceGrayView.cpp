/*
 * Produces one 8-bit brightness channel from frames of many pixel formats. Planar YUV and grey
 * frames are wrapped without a copy, so for them the result is valid only as long as the frame's
 * pixels. Colour formats are brought into an order cv::cvtColor understands and converted into new
 * memory, and palette frames go through a lookup table.
 */
#include "Faces/FaceGrayView.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <opencv2/imgproc.hpp>

#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {
namespace {

// Puts a matrix header over one plane; the width is the row's bytes divided by the element size of
// type. The const_cast is there because cv::Mat has no header for const data, so callers must not
// write through the result.
cv::Mat PlaneMat(const Proc::IDataVideo& frame, int index, int type)
{
    const Proc::ConstPlane plane = frame.GetPlane(index);
    if (plane.IsEmpty())
        BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException("The frame has no pixels")));
    const int width = static_cast<int>(plane.widthBytes / CV_ELEM_SIZE(type));
    return cv::Mat(static_cast<int>(plane.rows), width, type, const_cast<std::uint8_t*>(plane.data),
                   static_cast<std::size_t>(plane.stride));
}

cv::Mat Convert(const cv::Mat& packed, int code)
{
    cv::Mat gray;
    cv::cvtColor(packed, gray, code);
    return gray;
}

// Packed 32-bit pixels with the colour bytes at the given offsets (blue, green, red).
cv::Mat FromPacked32(const cv::Mat& packed, int blue, int green, int red)
{
    cv::Mat bgr(packed.size(), CV_8UC3);
    // The pairs read "from channel, to channel". For ARGB the offsets 3, 2, 1 send byte 3 to blue,
    // byte 2 to green and byte 1 to red; byte 0 is left out.
    const int pairs[] = {blue, 0, green, 1, red, 2};
    cv::mixChannels(&packed, 1, &bgr, 1, pairs, 3);
    return Convert(bgr, cv::COLOR_BGR2GRAY);
}

}  // namespace

cv::Mat FaceGrayView(const Proc::IDataVideo& frame)
{
    const int format = frame.GetPixelFormat();
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(format);
    // Tested before the switch so that planar YUV formats need no cases of their own: their first
    // plane is the luma.
    if (description && (description->flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) != 0)
        return PlaneMat(frame, 0, CV_8UC1);
    switch (format) {
        case Proc::PIX_FMT_GRAY8:
            return PlaneMat(frame, 0, CV_8UC1);
        case Proc::PIX_FMT_BGR24:
            return Convert(PlaneMat(frame, 0, CV_8UC3), cv::COLOR_BGR2GRAY);
        case Proc::PIX_FMT_RGB24:
            return Convert(PlaneMat(frame, 0, CV_8UC3), cv::COLOR_RGB2GRAY);
        // The conversion to grey ignores the fourth byte, so formats with alpha and with padding
        // share a case.
        case Proc::PIX_FMT_BGRA:
        case Proc::PIX_FMT_BGR0:
            return Convert(PlaneMat(frame, 0, CV_8UC4), cv::COLOR_BGRA2GRAY);
        case Proc::PIX_FMT_RGBA:
        case Proc::PIX_FMT_RGB0:
            return Convert(PlaneMat(frame, 0, CV_8UC4), cv::COLOR_RGBA2GRAY);
        case Proc::PIX_FMT_ARGB:
        case Proc::PIX_FMT_0RGB:
            return FromPacked32(PlaneMat(frame, 0, CV_8UC4), 3, 2, 1);
        case Proc::PIX_FMT_ABGR:
        case Proc::PIX_FMT_0BGR:
            return FromPacked32(PlaneMat(frame, 0, CV_8UC4), 1, 2, 3);
        case Proc::PIX_FMT_GBRP: {
            cv::Mat bgr;
            // The planes are stored green, blue, red; taking them as 1, 0, 2 gives the blue,
            // green, red order.
            cv::merge(std::vector<cv::Mat>{PlaneMat(frame, 1, CV_8UC1), PlaneMat(frame, 0, CV_8UC1),
                                           PlaneMat(frame, 2, CV_8UC1)},
                      bgr);
            return Convert(bgr, cv::COLOR_BGR2GRAY);
        }
        case Proc::PIX_FMT_PAL8: {
            // Palette entries are blue, green, red, alpha; each index takes its entry's brightness.
            const Proc::ConstPlane palette = frame.GetPlane(1);
            cv::Mat table(1, 256, CV_8UC1, cv::Scalar(0));
            // The bound checks the red byte, the last one read. A palette of 64 bytes fills
            // entries 0 to 15, since 15 * 4 + 2 = 62 fits and 66 does not; later indices stay
            // black.
            for (int i = 0; i < 256 && static_cast<std::uint32_t>(i * 4 + 2) < palette.widthBytes; ++i) {
                const std::uint8_t* entry = palette.data + i * 4;
                table.at<std::uint8_t>(i) =
                    cv::saturate_cast<std::uint8_t>(0.114 * entry[0] + 0.587 * entry[1] + 0.299 * entry[2]);
            }
            cv::Mat gray;
            cv::LUT(PlaneMat(frame, 0, CV_8UC1), table, gray);
            return gray;
        }
        default:
            BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(
                "Faces cannot be found in frames of pixel format " + std::to_string(format))));
    }
}

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
