#include "ColourChannels.h"
#include "ColourFrame.h"
#include "ElementwiseBands.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectInverseDiffusion.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectInverseDiffusion;

// The pixels of the work image through which a thread sharpens four-channel images piece by piece.
constexpr int SHARPEN_PIECE_PIXELS = 1 << 15;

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
        // A Gaussian that keeps every pixel (the slider previews' small deviations) is not run.
        const bool keeps = GaussianKeepsPixels(sigma);
        auto sharpen = [this, gain, sigma, keeps](cv::Mat& pixels) {
            if (!keeps)
                cv::GaussianBlur(pixels, m_smooth, cv::Size(), sigma, 0.0, cv::BORDER_REPLICATE);
            const cv::Mat& smoothed = keeps ? pixels : m_smooth;
            // Four channels go through a work image of at most SHARPEN_PIECE_PIXELS pixels that each thread
            // keeps, so that the fourth byte is restored while the piece is still in the cache.
            const bool large = pixels.total() > KEPT_WORK_PIXELS;
            ForEachBand(pixels.rows, 16, ElementwiseQuantum(pixels), [&](const cv::Range& rows) {
                cv::Mat band = pixels.rowRange(rows);
                const cv::Mat smooth = smoothed.rowRange(rows);
                if (band.channels() != 4) {
                    cv::addWeighted(band, 1.0 + gain, smooth, -gain, 0.0, band);
                    return;
                }
                thread_local cv::Mat sharpened;
                const int quantum = ElementwiseQuantum(pixels);
                const int step =
                    std::max(1, SHARPEN_PIECE_PIXELS / std::max(1, pixels.cols)) / quantum * quantum;
                for (int first = 0; first < band.rows; first += std::max(quantum, step)) {
                    const cv::Range piece(first, std::min(band.rows, first + std::max(quantum, step)));
                    cv::Mat out = band.rowRange(piece);
                    cv::addWeighted(out, 1.0 + gain, smooth.rowRange(piece), -gain, 0.0, sharpened);
                    StoreColoursKeepingFourth(sharpened, out);
                }
                if (large)
                    sharpened.release();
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
    // Whether OpenCV's Gaussian of the deviation gives back every 8-bit image as it is. Its kernel is
    // fixed-point in steps of 1/256, so it does exactly when a lone full-level pixel spreads nothing to its
    // neighbours. Worked out once for each deviation.
    bool GaussianKeepsPixels(double sigma)
    {
        if (sigma != m_probedSigma) {
            cv::Mat probe = cv::Mat::zeros(5, 5, CV_8UC1);
            probe.at<std::uint8_t>(2, 2) = 255;
            cv::Mat blurred;
            cv::GaussianBlur(probe, blurred, cv::Size(), sigma, 0.0, cv::BORDER_REPLICATE);
            m_gaussianKeeps = cv::countNonZero(blurred != probe) == 0;
            m_probedSigma = sigma;
        }
        return m_gaussianKeeps;
    }

    // The smoothed image, kept from one run to the next.
    cv::Mat m_smooth;
    double m_probedSigma = -1.0;
    bool m_gaussianKeeps = false;
};

const OperationDeclaration<InverseDiffusion> INVERSE_DIFFUSION_OPERATION(
    Proc::SettingsEffectInverseDiffusion::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
