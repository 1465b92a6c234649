/*
 * Runs a caller's drawing once, either straight on the pixels of a single-plane frame or on a mask
 * through which each plane is then filled.
 */
#include "FrameDrawing.h"

#include "PlaneMats.h"

#include <opencv2/imgproc.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

void DrawInto(Proc::IDataVideo& frame, const Proc::Color& color,
              const std::function<void(cv::Mat& image, const cv::Scalar& value)>& draw)
{
    const Proc::PixFmtDescription& description = DescribeFormat(frame);
    const std::array<cv::Scalar, 4> samples = ColourSamples(description, color);
    const int planes = PixelPlaneCount(description);
    if (planes == 1) {
        cv::Mat pixels = WrapPlane(frame, 0);
        if (!pixels.empty())
            draw(pixels, samples[0]);
        return;
    }
    const cv::Size size = FrameSize(frame);
    if (size.empty())
        return;
    cv::Mat coverage = cv::Mat::zeros(size, CV_8U);
    // The callback must draw with the value it is handed, since here that is 255 on one 8-bit
    // channel and not a colour.
    draw(coverage, cv::Scalar(255));
    for (int plane = 0; plane < planes; ++plane) {
        cv::Mat pixels = WrapPlane(frame, plane);
        if (pixels.empty())
            continue;
        if (pixels.size() == coverage.size()) {
            // Any non-zero mask byte sets the full sample, so softened edges come out hard.
            pixels.setTo(samples[static_cast<std::size_t>(plane)], coverage);
            continue;
        }
        cv::Mat reduced;
        // Nearest picks existing mask bytes without blending: at half size, sample (10, 5) takes
        // mask pixel (20, 10).
        cv::resize(coverage, reduced, pixels.size(), 0.0, 0.0, cv::INTER_NEAREST);
        pixels.setTo(samples[static_cast<std::size_t>(plane)], reduced);
    }
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
