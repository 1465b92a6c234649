#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <MediaCore/Settings/SettingsEffectNoiseVideo.h>

#include <opencv2/core.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectNoiseVideo;

// Adds noise in place to every colour sample (alpha is left alone): uniform noise in
// [-a, a] or Gaussian noise of standard deviation a / 3, where a is Strength percent of the sample
// range. The generator starts from the settings' seed for every frame, so equal settings give equal
// noise on frames of equal size and format.
class Noise : public OperationOneInput<SettingsEffectNoiseVideo>
{
public:
    Noise(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectNoiseVideo(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectNoiseVideo& s = GetCurrentSettings();
        if (s.Method != SettingsEffectNoiseVideo::METHOD_UNIFORM &&
            s.Method != SettingsEffectNoiseVideo::METHOD_GAUSSIAN)
            ThrowEffectError(GetEffectId() + ": unknown noise method " + std::to_string(s.Method));
        if (s.IsEmpty())
            return;
        const double amplitude = s.Strength * 255.0 / 100.0;
        const Proc::PixFmtDescription& description = DescribeFormat(*frame);
        PackedLayout layout;
        const int packedAlpha = GetPackedLayout(description.format, layout) ? layout.alpha : -1;
        const bool alphaPlane = description.HasAlpha() && description.planes > 3;

        cv::RNG generator(s.Seed);
        for (int plane = 0; plane < PixelPlaneCount(description); ++plane) {
            if (alphaPlane && plane == 3)
                continue;
            cv::Mat pixels = WrapPlane(*frame, plane);
            if (pixels.empty())
                continue;
            cv::Mat noise(pixels.size(), CV_16SC(pixels.channels()));
            if (s.Method == SettingsEffectNoiseVideo::METHOD_UNIFORM)
                generator.fill(noise, cv::RNG::UNIFORM, cv::Scalar::all(-amplitude),
                               cv::Scalar::all(amplitude + 1.0));
            else
                generator.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0.0),
                               cv::Scalar::all(amplitude / 3.0));
            if (packedAlpha >= 0) {
                const cv::Mat zero = cv::Mat::zeros(pixels.size(), CV_16S);
                const int pair[] = {0, packedAlpha};
                cv::mixChannels(&zero, 1, &noise, 1, pair, 1);
            }
            cv::add(pixels, noise, pixels, cv::noArray(), CV_8U);
        }
    }
};

const OperationDeclaration<Noise> NOISE_OPERATION(Proc::SettingsEffectNoiseVideo::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
