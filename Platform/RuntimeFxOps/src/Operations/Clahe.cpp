#include "ColourChannels.h"
#include "ColourFrame.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectCLAHE.h>

#include <opencv2/imgproc.hpp>

#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectCLAHE;

// Contrast-limited adaptive histogram equalisation of the luma, over 8 x 8 tiles with the settings'
// clip limit. The result is a new frame of the same size and pixel format: the frame handed in keeps
// its pixels, so callers that hold it elsewhere still see the original. Grey frames and the luma plane
// of YUV frames are equalised directly, RGB frames through the luma of a YCrCb image. A clip limit of
// 0 or less leaves the frame as it is.
class Clahe : public OperationOneInput<SettingsEffectCLAHE>
{
public:
    Clahe(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectCLAHE(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const double clipLimit = GetCurrentSettings().ClipLimit;
        if (!(clipLimit > 0.0))
            return;
        const cv::Ptr<cv::CLAHE> equalizer = cv::createCLAHE(clipLimit, cv::Size(8, 8));
        const Proc::PixFmtDescription& description = DescribeFormat(*frame);

        if (description.format == Proc::PIX_FMT_GRAY8) {
            SP<Proc::IDataVideo> result =
                GetFrameFactory()->CreateDataVideo(frame->GetPixelFormat(), frame->GetFrameInfo());
            const cv::Mat source = WrapPlane(static_cast<const Proc::IDataVideo&>(*frame), 0);
            cv::Mat target = WrapPlane(*result, 0);
            if (!source.empty())
                equalizer->apply(source, target);
            frame = result;
            return;
        }

        SP<Proc::IDataVideo> result = frame->Clone(Proc::IDataVideo::CopyData);
        if ((description.flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) != 0) {
            cv::Mat luma = WrapPlane(*result, 0);
            if (!luma.empty())
                equalizer->apply(luma, luma);
            frame = result;
            return;
        }

        ColourFrame colours(*result);
        cv::Mat& pixels = colours.Pixels();
        if (!pixels.empty()) {
            std::vector<cv::Mat> channels = YCrCbOf(pixels);
            equalizer->apply(channels[0], channels[0]);
            StoreYCrCb(channels, pixels);
            colours.Store();
        }
        frame = result;
    }
};

const OperationDeclaration<Clahe> CLAHE_OPERATION(Proc::SettingsEffectCLAHE::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
