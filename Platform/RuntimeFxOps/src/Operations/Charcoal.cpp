#include "ColourChannels.h"
#include "ColourFrame.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectCharcoal.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectCharcoal;

// A charcoal drawing in place: the edges of the luma (a morphological gradient of radius Radius, at
// least 1), softened by a Gaussian of standard deviation Sigma, stretched to the full range and
// negated, so that edges come out dark on white. The drawing goes into every colour channel; alpha is
// kept. A picture without edges becomes white.
class Charcoal : public OperationOneInput<SettingsEffectCharcoal>
{
public:
    Charcoal(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectCharcoal(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectCharcoal& s = GetCurrentSettings();
        ColourFrame colours(*frame);
        cv::Mat& pixels = colours.Pixels();
        if (pixels.empty())
            return;
        const int radius = std::max(1, LimitToExtent(s.Radius, pixels.size()));
        const cv::Mat kernel =
            cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * radius + 1, 2 * radius + 1));
        cv::Mat edges;
        cv::morphologyEx(GreyOf(pixels), edges, cv::MORPH_GRADIENT, kernel, cv::Point(-1, -1), 1,
                         cv::BORDER_REPLICATE);
        if (s.Sigma > 0.0)
            cv::GaussianBlur(edges, edges, cv::Size(), LimitToExtent(s.Sigma, pixels.size()), 0.0,
                             cv::BORDER_REPLICATE);
        cv::normalize(edges, edges, 0.0, 255.0, cv::NORM_MINMAX);
        cv::bitwise_not(edges, edges);
        StoreGrey(edges, pixels);
        colours.Store();
    }
};

const OperationDeclaration<Charcoal> CHARCOAL_OPERATION(Proc::SettingsEffectCharcoal::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
