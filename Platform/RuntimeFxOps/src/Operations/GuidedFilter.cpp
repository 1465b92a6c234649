#include "ColourFrame.h"
#include "OperationTable.h"
#include "OperationTwoInput.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectGuidedFilter.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>

#include <algorithm>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectGuidedFilter;

// The regularisation used when the settings give none: a guided filter needs a positive one.
constexpr double SMALLEST_EPS = 1e-6;

// The guided filter: smooths the frame (in place, same size and format; an alpha mask for the matting
// effect) under the guidance of the second frame, which must have the frame's size: edges of the guide
// survive in the result. Radius is the window radius in pixels (0 or less leaves the frame as it is);
// Eps the regularisation for intensities scaled to 0..1 (the guided filter of He, Sun and Tang), 1e-6
// when not positive. Option -1, as the matting effect passes it, keeps the frame's sample depth, the
// only one frames have; every Option does. The guide is a grey or colour frame (its colours, not its
// alpha), or the luma of a planar YUV one. The frame must have a single plane.
class GuidedFilter : public OperationTwoInput<SettingsEffectGuidedFilter>
{
public:
    GuidedFilter(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationTwoInput(OPENCV_IMPL, SettingsEffectGuidedFilter(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second) override
    {
        const SettingsEffectGuidedFilter& s = GetCurrentSettings();
        if (!second)
            ThrowEffectError(GetEffectId() + " needs a guide frame");
        if (s.Radius <= 0)
            return;
        if (PixelPlaneCount(DescribeFormat(*frame)) != 1)
            ThrowEffectError(GetEffectId() + ": the frame must have a single plane");
        if (FrameSize(*frame) != FrameSize(*second))
            ThrowEffectError(GetEffectId() + ": the guide differs in size from the frame");
        cv::Mat pixels = WrapPlane(*frame, 0);
        const cv::Mat guide = GuideOf(*second);
        if (pixels.empty())
            return;
        const double eps = std::max(s.Eps, SMALLEST_EPS) * 255.0 * 255.0;
        cv::Mat filtered;
        cv::ximgproc::guidedFilter(guide, pixels, filtered, LimitToExtent(s.Radius, pixels.size()), eps, -1);
        filtered.copyTo(pixels);
    }

private:
    // The guide as the filter takes it: grey or three colour channels (alpha dropped), the luma of
    // planar YUV.
    static cv::Mat GuideOf(const Proc::IDataVideo& guide)
    {
        if ((DescribeFormat(guide).flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) != 0)
            return WrapPlane(guide, 0);
        const cv::Mat colours = ColourFrame::Read(guide);
        if (colours.channels() != 4)
            return colours;
        cv::Mat colour;
        cv::cvtColor(colours, colour, cv::COLOR_BGRA2BGR);
        return colour;
    }
};

const OperationDeclaration<GuidedFilter> GUIDED_FILTER_OPERATION(Proc::SettingsEffectGuidedFilter::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
