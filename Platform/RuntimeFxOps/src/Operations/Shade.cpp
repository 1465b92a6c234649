#include "ColourChannels.h"
#include "ColourFrame.h"
#include "OperationOneInput.h"
#include "OperationTable.h"

#include <PictureParams/SettingsEffectShade.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectShade;

constexpr double PI = 3.14159265358979323846;

// Shading in place: the luma is read as a relief lit from the azimuth Value1 and the elevation Value2
// (degrees). Each pixel's light is the cosine between the light and the relief's normal (0 when it
// faces away). With Flag the light itself becomes a grey picture; without, it darkens the colours.
// Alpha is kept; a flat picture receives the sine of the elevation everywhere.
class Shade : public OperationOneInput<SettingsEffectShade>
{
public:
    Shade(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectShade(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectShade& s = GetCurrentSettings();
        ColourFrame colours(*frame);
        cv::Mat& pixels = colours.Pixels();
        if (pixels.empty())
            return;
        const double azimuth = s.Value1 * PI / 180.0;
        const double elevation = s.Value2 * PI / 180.0;
        const double lx = std::cos(elevation) * std::cos(azimuth);
        const double ly = std::cos(elevation) * std::sin(azimuth);
        const double lz = std::sin(elevation);

        const cv::Mat grey = GreyOf(pixels);
        cv::Mat dx;
        cv::Mat dy;
        cv::Sobel(grey, dx, CV_32F, 1, 0, 3, 1.0, 0.0, cv::BORDER_REPLICATE);
        cv::Sobel(grey, dy, CV_32F, 0, 1, 3, 1.0, 0.0, cv::BORDER_REPLICATE);
        constexpr double NORMAL_Z = 2.0 * 255.0;
        cv::Mat light(pixels.size(), CV_32F);
        cv::parallel_for_(cv::Range(0, pixels.rows), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const float* gx = dx.ptr<float>(y);
                const float* gy = dy.ptr<float>(y);
                float* out = light.ptr<float>(y);
                for (int x = 0; x < pixels.cols; ++x) {
                    const double nx = -gx[x];
                    const double ny = -gy[x];
                    const double length = std::sqrt(nx * nx + ny * ny + NORMAL_Z * NORMAL_Z);
                    const double cosine = (nx * lx + ny * ly + NORMAL_Z * lz) / length;
                    out[x] = static_cast<float>(cosine > 0.0 ? cosine : 0.0);
                }
            }
        });

        if (s.Flag) {
            cv::Mat shaded;
            light.convertTo(shaded, CV_8U, 255.0);
            StoreGrey(shaded, pixels);
        } else {
            KeepingFourthChannel(pixels, [&light](cv::Mat& image) {
                cv::Mat factors;
                cv::merge(std::vector<cv::Mat>(static_cast<std::size_t>(image.channels()), light), factors);
                cv::multiply(image, factors, image, 1.0, CV_8U);
            });
        }
        colours.Store();
    }
};

const OperationDeclaration<Shade> SHADE_OPERATION(Proc::SettingsEffectShade::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
