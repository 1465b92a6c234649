#include "ColourChannels.h"
#include "ColourFrame.h"
#include "ColourLoops.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectAcid.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectAcid;

// The acid filter in place: detail is exaggerated (each colour sample moves away from its Gaussian of
// standard deviation Sigma, 0.5 pixel when not positive, by Radius times their difference), then every
// colour is replaced by its complement of equal luma (the chroma is turned half round). Alpha is
// kept; grey frames only get the detail.
class Acid : public OperationOneInput<SettingsEffectAcid>
{
public:
    Acid(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectAcid(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectAcid& s = GetCurrentSettings();
        const double amount = std::max(0, s.Radius);
        const double sigma = s.Sigma > 0.0 ? LimitToExtent(s.Sigma, FrameSize(*frame)) : 0.5;
        ColourFrame colours(*frame);
        cv::Mat& pixels = colours.Pixels();
        if (pixels.empty())
            return;
        if (amount > 0.0) {
            KeepingFourthChannel(pixels, [amount, sigma](cv::Mat& image) {
                cv::Mat smooth;
                cv::GaussianBlur(image, smooth, cv::Size(), sigma, 0.0, cv::BORDER_REPLICATE);
                cv::addWeighted(image, 1.0 + amount, smooth, -amount, 0.0, image);
            });
        }
        if (pixels.channels() > 1) {
            ForEachColour(pixels, [](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
                const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
                const double red = 2.0 * luma - r;
                const double blue = 2.0 * luma - b;
                const double green = (luma - 0.299 * red - 0.114 * blue) / 0.587;
                r = ToByte(red);
                g = ToByte(green);
                b = ToByte(blue);
            });
        }
        colours.Store();
    }
};

const OperationDeclaration<Acid> ACID_OPERATION(Proc::SettingsEffectAcid::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
