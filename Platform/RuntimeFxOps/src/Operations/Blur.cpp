#include "ColourFrame.h"
#include "EdgeAwareSmoothing.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <MediaCore/Settings/SettingsEffectBlur.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectBlur;

// Whether the frame holds an RGB picture: packed RGB with or without alpha, or planar GBR.
bool IsRgbPicture(const Proc::PixFmtDescription& description)
{
    PackedLayout layout;
    return description.format == Proc::PIX_FMT_GBRP || GetPackedLayout(description.format, layout);
}

// Blurs every plane in place: the colour planes of RGB frames and the luma and alpha planes of YUV
// frames with the first group of the settings, the chroma planes of YUV frames with the second (or
// the first when the second has no steps). Edges repeat the border pixels, so a constant picture stays
// constant. Box passes have the radius Sigma rounded to whole pixels; a pass whose radii are both 0,
// or a Gaussian pass of no positive sigma, leaves the plane alone.
//
// A Gaussian wider than SettingsEffectBlur::SOFTENING_SIGMA on an RGB picture smooths its surfaces and
// keeps its edges (EdgeAwareSmoothing, with the first group's sigmas, Steps times); its alpha gets the
// plain Gaussian.
class Blur : public OperationOneInput<SettingsEffectBlur>
{
public:
    Blur(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectBlur(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectBlur& s = GetCurrentSettings();
        if (s.Algorithm != SettingsEffectBlur::ALGORITHM_BOX &&
            s.Algorithm != SettingsEffectBlur::ALGORITHM_GAUSSIAN)
            ThrowEffectError(GetEffectId() + ": unknown blur algorithm " + std::to_string(s.Algorithm));
        const Proc::PixFmtDescription& description = DescribeFormat(*frame);
        if (s.Algorithm == SettingsEffectBlur::ALGORITHM_GAUSSIAN && IsRgbPicture(description) &&
            LimitToExtent(s.SigmaX, FrameSize(*frame)) > SettingsEffectBlur::SOFTENING_SIGMA) {
            SmoothSurfaces(*frame, s);
            return;
        }
        for (int plane = 0; plane < PixelPlaneCount(description); ++plane) {
            cv::Mat pixels = WrapPlane(*frame, plane);
            if (pixels.empty())
                continue;
            if (description.IsChromaPlane(plane) && s.ChromaSteps > 0)
                BlurPlane(pixels, s.Algorithm, s.ChromaSteps, s.ChromaSigmaX, s.ChromaSigmaY);
            else
                BlurPlane(pixels, s.Algorithm, s.Steps, s.SigmaX, s.SigmaY);
        }
    }

private:
    static void SmoothSurfaces(Proc::IDataVideo& frame, const SettingsEffectBlur& s)
    {
        ColourFrame colours(frame);
        cv::Mat& pixels = colours.Pixels();
        if (pixels.empty())
            return;
        const double sigmaX = LimitToExtent(s.SigmaX, pixels.size());
        const double sigmaY = s.SigmaY <= 0.0 ? sigmaX : LimitToExtent(s.SigmaY, pixels.size());
        cv::Mat alpha;
        if (colours.HasAlpha())
            cv::extractChannel(pixels, alpha, 3);
        for (int step = 0; step < s.Steps; ++step)
            EdgeAwareSmoothing::Apply(pixels, sigmaX, sigmaY);
        if (!alpha.empty()) {
            BlurPlane(alpha, s.Algorithm, s.Steps, sigmaX, sigmaY);
            cv::insertChannel(alpha, pixels, 3);
        }
        colours.Store();
    }

    static void BlurPlane(cv::Mat& pixels, int algorithm, int steps, double sigmaX, double sigmaY)
    {
        sigmaX = LimitToExtent(sigmaX, pixels.size());
        sigmaY = sigmaY <= 0.0 ? sigmaX : LimitToExtent(sigmaY, pixels.size());
        for (int step = 0; step < steps; ++step) {
            if (algorithm == SettingsEffectBlur::ALGORITHM_BOX) {
                const int rx = static_cast<int>(std::lround(std::max(sigmaX, 0.0)));
                const int ry = static_cast<int>(std::lround(std::max(sigmaY, 0.0)));
                if (rx == 0 && ry == 0)
                    return;
                cv::blur(pixels, pixels, cv::Size(2 * rx + 1, 2 * ry + 1), cv::Point(-1, -1),
                         cv::BORDER_REPLICATE);
            } else {
                if (sigmaX <= 0.0)
                    return;
                cv::GaussianBlur(pixels, pixels, cv::Size(), sigmaX, sigmaY, cv::BORDER_REPLICATE);
            }
        }
    }
};

const OperationDeclaration<Blur> BLUR_OPERATION(Proc::SettingsEffectBlur::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
