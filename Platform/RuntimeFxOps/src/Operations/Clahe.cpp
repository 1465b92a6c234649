#include "ColourChannels.h"
#include "ColourFrame.h"
#include "ElementwiseBands.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"
#include "TileEqualizer.h"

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
// 0 or less leaves the frame as it is. The equaliser's work images, and the result of grey frames once the
// caller let it go, serve the next run (slider previews).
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
        const Proc::PixFmtDescription& description = DescribeFormat(*frame);

        if (description.format == Proc::PIX_FMT_GRAY8) {
            SP<Proc::IDataVideo> result = KeptResult(*frame);
            const cv::Mat source = WrapPlane(static_cast<const Proc::IDataVideo&>(*frame), 0);
            cv::Mat target = WrapPlane(*result, 0);
            if (!source.empty())
                m_equalizer.Apply(source, target, clipLimit);
            frame = result;
            if (source.total() > KEPT_WORK_PIXELS) {
                m_kept.reset();
                m_equalizer.Release();
            }
            return;
        }
        m_kept.reset();

        SP<Proc::IDataVideo> result = frame->Clone(Proc::IDataVideo::CopyData);
        if ((description.flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) != 0) {
            cv::Mat luma = WrapPlane(*result, 0);
            if (!luma.empty())
                m_equalizer.Apply(luma, luma, clipLimit);
            frame = result;
            if (luma.total() > KEPT_WORK_PIXELS)
                m_equalizer.Release();
            return;
        }

        ColourFrame colours(*result);
        cv::Mat& pixels = colours.Pixels();
        if (!pixels.empty()) {
            std::vector<cv::Mat> channels = YCrCbOf(pixels);
            m_equalizer.Apply(channels[0], channels[0], clipLimit);
            StoreYCrCb(channels, pixels);
            colours.Store();
        }
        frame = result;
        if (pixels.total() > KEPT_WORK_PIXELS)
            m_equalizer.Release();
    }

private:
    // A grey frame of the size of like for the result: the one of the last run when nothing else holds it
    // any more (slider previews), else a new one that is kept for the next run.
    SP<Proc::IDataVideo> KeptResult(const Proc::IDataVideo& like)
    {
        const Conf::FrameInfo* info = like.GetFrameInfo();
        if (!m_kept || m_kept->GetPixelFormat() != like.GetPixelFormat() ||
            m_kept->GetFrameInfo()->width != info->width || m_kept->GetFrameInfo()->height != info->height ||
            m_kept->GetRefCount() != 1)
            m_kept = GetFrameFactory()->CreateDataVideo(like.GetPixelFormat(), info);
        return m_kept;
    }

    // The equaliser with its work images, kept from one run to the next.
    TileEqualizer m_equalizer;
    SP<Proc::IDataVideo> m_kept;
};

const OperationDeclaration<Clahe> CLAHE_OPERATION(Proc::SettingsEffectCLAHE::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
