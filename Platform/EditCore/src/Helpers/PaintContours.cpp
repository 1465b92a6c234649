/*
 * Draws contours into a gray mask frame and, the other way round, derives the outline to show from
 * a mask. For a large mask ShownOutline works on a reduced copy and scales the points back, so its
 * result is in the coordinates of the full mask either way.
 */
#include <EditCore/Helpers/PaintContours.h>

#include "Paint/MaskOps.h"

#include <EditCore/Exceptions/DovizIdedException.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
    // The drawing below writes single-byte pixels, so another format is refused with an exception,
    // while a null frame is quietly ignored.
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
        // Empty contours have no points to draw and are left out; if none remain, the frame stays
        // untouched.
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
    // The outline is closed and one pixel wide; otherwise the inside is filled too. Pixels outside
    // the shapes keep their values, as the frame is not cleared first.
    if (outlineOnly)
        cv::polylines(pixels, outlines, true, cv::Scalar::all(255), 1, cv::LINE_8);
    else
        cv::drawContours(pixels, outlines, -1, cv::Scalar::all(255), cv::FILLED, cv::LINE_8);
}

IMaskContours::Contours ShownOutline(const Proc::IDataVideo& mask, const std::vector<int>& indices,
                                     int smoothing, int foregroundIndex, int backgroundIndex, int extent)
{
    const cv::Mat values = MaskOps::View(mask);
    if (values.empty())
        return {};
    const int longer = std::max(values.cols, values.rows);
    // A non-positive extent means no limit, and a mask that already fits is never enlarged.
    if (extent <= 0 || longer <= extent)
        return MaskOps::Contours(MaskOps::Select(values, indices), values, smoothing, foregroundIndex,
                                 backgroundIndex);
    // One scale serves both sides: 4000 x 3000 with an extent of 1000 gives 0.25 and a copy of
    // 1000 x 750. The lower limit of 1 keeps a very thin mask from vanishing.
    const double scale = static_cast<double>(extent) / longer;
    const int width = std::max(1, static_cast<int>(std::lround(values.cols * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(values.rows * scale)));
    cv::Mat reduced(height, width, CV_8UC1);
    std::vector<int> columns(static_cast<std::size_t>(width));
    // Takes the source column under the centre of each reduced pixel: at 4000 to 1000, x = 0 reads
    // column 2 and x = 999 reads column 3998. Values are picked, not averaged, since Select
    // matches them against indices and a blend could produce an index the mask does not hold.
    for (int x = 0; x < width; ++x)
        columns[std::size_t(x)] =
            std::min(values.cols - 1, static_cast<int>((x + 0.5) * values.cols / width));
    // Rows can run in parallel because each writes only its own output row and the column table is
    // just read.
    cv::parallel_for_(cv::Range(0, height), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const int row = std::min(values.rows - 1, static_cast<int>((y + 0.5) * values.rows / height));
            const std::uint8_t* in = values.ptr<std::uint8_t>(row);
            std::uint8_t* out = reduced.ptr<std::uint8_t>(y);
            for (int x = 0; x < width; ++x)
                out[x] = in[columns[std::size_t(x)]];
        }
    });
    // Smoothing shrinks with the mask but does not drop to zero once requested: 1 at a scale of
    // 0.25 rounds to 0 and is raised to 1.
    const int reducedSmoothing =
        smoothing > 0 ? std::max(1, static_cast<int>(std::lround(smoothing * scale))) : smoothing;
    IMaskContours::Contours contours = MaskOps::Contours(MaskOps::Select(reduced, indices), reduced,
                                                         reducedSmoothing, foregroundIndex, backgroundIndex);
    // Uses the real ratio of each side, not scale, because width and height were rounded
    // separately. In the example above, x = 100 returns to 400.
    for (IMaskContours::Contour& contour : contours)
        for (IMaskContours::Point& point : contour)
            point = IMaskContours::Point(
                static_cast<int>(std::lround(static_cast<double>(point.x) * values.cols / width)),
                static_cast<int>(std::lround(static_cast<double>(point.y) * values.rows / height)));
    return contours;
}

}  // namespace CoreUtil
}  // namespace DovizIded
}  // namespace Zelbor
