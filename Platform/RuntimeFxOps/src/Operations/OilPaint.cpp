#include "ColourFrame.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <MediaCore/Settings/SettingsEffectOilPaint.h>
#include <PictureParams/ImplRudidNames.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/xphoto/oilpainting.hpp>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectOilPaint;

// Oil painting in place, any size: every pixel takes the mean colour of the most frequent intensity
// level in the square of radius Radius around it (cv::xphoto::oilPainting); Sigma, rounded and kept
// within 1..127, coarsens the intensity levels by that factor. Alpha is kept. Radius 0 leaves the
// frame as it is; a negative radius throws EffectException.
class OilPaint : public OperationOneInput<SettingsEffectOilPaint>
{
public:
    OilPaint(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(Proc::ImplRudidNames::IMAGEMAGICK, SettingsEffectOilPaint(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectOilPaint& s = GetCurrentSettings();
        if (s.IsEmpty())
            return;
        if (s.Radius < 0)
            ThrowEffectError(GetEffectId() + ": negative radius");
        const int radius = std::max(1, LimitToExtent(s.Radius, FrameSize(*frame)));
        const int levels = std::clamp(static_cast<int>(std::lround(s.Sigma)), 1, 127);
        ColourFrame colours(*frame);
        cv::Mat& pixels = colours.Pixels();
        if (pixels.empty())
            return;
        cv::Mat painted;
        if (pixels.channels() == 4) {
            cv::Mat colour;
            cv::cvtColor(pixels, colour, cv::COLOR_BGRA2BGR);
            cv::xphoto::oilPainting(colour, painted, radius, levels, cv::COLOR_BGR2GRAY);
            const int pairs[] = {0, 0, 1, 1, 2, 2};
            cv::mixChannels(&painted, 1, &pixels, 1, pairs, 3);
        } else {
            cv::xphoto::oilPainting(pixels, painted, radius, levels, cv::COLOR_BGR2GRAY);
            painted.copyTo(pixels);
        }
        colours.Store();
    }
};

const OperationDeclaration<OilPaint> OIL_PAINT_OPERATION(Proc::SettingsEffectOilPaint::CLASS_ID,
                                                         &Proc::ImplRudidNames::IMAGEMAGICK);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
