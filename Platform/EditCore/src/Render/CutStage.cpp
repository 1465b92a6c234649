/*
 * Clears the pixels a cut covers: the outlines are rasterised into an 8-bit mask of the frame's
 * size, and the marked pixels are then zeroed in all four channels. The effect runner enters
 * through Stage, which unwraps the settings and passes on whether the frame may be written.
 */
#include "Render/CutStage.h"

#include "Render/FrameTools.h"

#include <EditCore/Effects/IEffectSettings.h>

#include <opencv2/imgproc.hpp>

#include <vector>

namespace Zelbor {
namespace DovizIded {

EffectRunner::CoreStage CutStage::Stage()
{
    return [](IEffectSettings& effect, const SP<Proc::IDataVideo>& frame, bool owned,
              const EffectRunner::Context&) -> SP<Proc::IDataVideo> {
        const auto& settings = dynamic_cast<const SettingsEffectCut&>(
            static_cast<const IEffectSettings&>(effect).GetEffectSettingsRef());
        return Cut(settings, frame, owned);
    };
}

SP<Proc::IDataVideo> CutStage::Cut(const SettingsEffectCut& settings, const SP<Proc::IDataVideo>& frame,
                                   bool owned)
{
    if (!frame || settings.IsEmpty())
        return frame;
    SP<Proc::IDataVideo> result = FrameTools::ToWorkingFormat(frame);
    // ToWorkingFormat can hand the same frame back; unless the run owns that frame its pixels
    // belong to the caller, so they are copied before anything is cleared.
    if (result.get() == frame.get() && !owned)
        result = FrameTools::CopyFrame(*frame);
    const Conf::FrameInfo& info = *result->GetFrameInfo();
    cv::Mat inside = cv::Mat::zeros(static_cast<int>(info.height), static_cast<int>(info.width), CV_8UC1);
    std::vector<std::vector<cv::Point>> outlines;
    outlines.reserve(settings.Contours.size());
    for (const SettingsEffectCut::Contour& contour : settings.Contours) {
        std::vector<cv::Point> outline;
        outline.reserve(contour.size());
        for (const auto& point : contour)
            outline.emplace_back(point.x, point.y);
        // A contour without points adds nothing to the mask and is left out.
        if (!outline.empty())
            outlines.push_back(std::move(outline));
    }
    // The fill takes the outlines together (a hole's outline takes its inside out again); the outlines'
    // own pixels are boundary pixels of the area and go with it.
    cv::fillPoly(inside, outlines, cv::Scalar::all(255), cv::LINE_8);
    cv::polylines(inside, outlines, true, cv::Scalar::all(255), 1, cv::LINE_8);
    cv::Mat pixels = FrameTools::PixelView(*result);
    // Rows are addressed one at a time because either matrix may have padding between its rows.
    for (int y = 0; y < inside.rows; ++y) {
        const std::uint8_t* marks = inside.ptr<std::uint8_t>(y);
        cv::Vec4b* row = pixels.ptr<cv::Vec4b>(y);
        for (int x = 0; x < inside.cols; ++x)
            if (marks[x] != 0)
                row[x] = cv::Vec4b(0, 0, 0, 0);
    }
    return result;
}

}  // namespace DovizIded
}  // namespace Zelbor
