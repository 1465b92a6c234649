#include <EditCore/Helpers/PaintContours.h>

#include "Paint/MaskOps.h"

#include <EditCore/Exceptions/DovizIdedException.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace CoreUtil {

void PaintContours(const SP<Proc::IDataVideo>& frame, const IMaskContours::Contours& contours,
                   bool outlineOnly)
{
    if (!frame)
        return;
    if (frame->GetPixelFormat() != Proc::PIX_FMT_GRAY8)
        BOOST_THROW_EXCEPTION(
            AddStack(DovizIdedException("Contours are painted into GRAY8 frames, not pixel format " +
                                        std::to_string(frame->GetPixelFormat()))));
    cv::Mat pixels = MaskOps::View(*frame);
    if (pixels.empty())
        return;
    std::vector<std::vector<cv::Point>> outlines;
    outlines.reserve(contours.size());
    for (const IMaskContours::Contour& contour : contours) {
        if (contour.empty())
            continue;
        std::vector<cv::Point> outline;
        outline.reserve(contour.size());
        for (const IMaskContours::Point& point : contour)
            outline.emplace_back(point.x, point.y);
        outlines.push_back(std::move(outline));
    }
    if (outlines.empty())
        return;
    if (outlineOnly)
        cv::polylines(pixels, outlines, true, cv::Scalar::all(255), 1, cv::LINE_8);
    else
        cv::drawContours(pixels, outlines, -1, cv::Scalar::all(255), cv::FILLED, cv::LINE_8);
}

}  // namespace CoreUtil
}  // namespace DovizIded
}  // namespace Zelbor
