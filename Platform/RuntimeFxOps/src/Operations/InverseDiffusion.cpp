#include "ColourChannels.h"
#include "ColourFrame.h"
#include "ElementwiseBands.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectInverseDiffusion.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectInverseDiffusion;

// Sharpening by running diffusion backwards: each sample moves away from its Gaussian-smoothed value
// (standard deviation Edge, 1 pixel when Edge is not positive) by Amplitude / 50 times their
// difference, so the adjust tool's slider (0 to 100) sharpens up to doubling the detail. Every
// algorithm number sharpens this way. It works in place on the luma of YUV frames and on the colour
// channels of the others; alpha is kept. An amplitude of 0 leaves the frame as it is.
class InverseDiffusion : public OperationOneInput<SettingsEffectInverseDiffusion>
{
public:
    InverseDiffusion(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectInverseDiffusion(0.0), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectInverseDiffusion& s = GetCurrentSettings();
        if (Proc::Settings::IsNear(s.Amplitude, 0.0))
            return;
        const double gain = s.Amplitude / 50.0;
        const double sigma = s.Edge > 0.0 ? LimitToExtent(s.Edge, FrameSize(*frame)) : 1.0;
        // The smoothed image (OpenCV spreads it over its pool) into a kept image, then each band of rows
        // moved away from it over the pool, with the bytes of one whole-image call.
        auto sharpen = [this, gain, sigma](cv::Mat& pixels) {
            cv::GaussianBlur(pixels, m_smooth, cv::Size(), sigma, 0.0, cv::BORDER_REPLICATE);
            ForEachBand(pixels.rows, 16, ElementwiseQuantum(pixels), [&](const cv::Range& rows) {
                cv::Mat band = pixels.rowRange(rows);
                const cv::Mat smooth = m_smooth.rowRange(rows);
                if (band.channels() != 4) {
                    cv::addWeighted(band, 1.0 + gain, smooth, -gain, 0.0, band);
                    return;
                }
                cv::Mat sharpened;
                cv::addWeighted(band, 1.0 + gain, smooth, -gain, 0.0, sharpened);
                StoreColoursKeepingFourth(sharpened, band);
            });
        };

        const Proc::PixFmtDescription& description = DescribeFormat(*frame);
        if ((description.flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) != 0) {
            cv::Mat luma = WrapPlane(*frame, 0);
            if (!luma.empty())
                sharpen(luma);
            FreeLargeWork(luma.total(), m_smooth);
            return;
        }
        ColourFrame colours(*frame);
        if (colours.Pixels().empty())
            return;
        sharpen(colours.Pixels());
        colours.Store();
        FreeLargeWork(colours.Pixels().total(), m_smooth);
    }

private:
    // The smoothed image, kept from one run to the next.
    cv::Mat m_smooth;
};

const OperationDeclaration<InverseDiffusion> INVERSE_DIFFUSION_OPERATION(
    Proc::SettingsEffectInverseDiffusion::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
