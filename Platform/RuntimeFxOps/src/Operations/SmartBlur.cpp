#include "ColourChannels.h"
#include "ColourFrame.h"
#include "ElementwiseBands.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <MediaCore/Settings/SettingsEffectSmartBlur.h>

#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectSmartBlur;

// One channel: a Gaussian of sigma radius / 10 pixels; the channel moves toward it by
// (blur - sharpen) percent, or away from it when sharpen is the larger. With a threshold, samples that
// differ from their blurred value by more than it keep their value. The Gaussian (which OpenCV spreads
// over its pool) goes into blurred, kept by the caller from one run to the next; the mix runs in bands
// of rows over the pool.
void SmoothChannel(cv::Mat& channel, int radiusTenths, int blur, int sharpen, int threshold, cv::Mat& blurred)
{
    const double amount = (blur - sharpen) / 100.0;
    if (amount == 0.0 || radiusTenths <= 0 || channel.empty())
        return;
    cv::GaussianBlur(channel, blurred, cv::Size(), LimitToExtent(radiusTenths / 10.0, channel.size()), 0.0,
                     cv::BORDER_REPLICATE);
    ForEachBand(channel.rows, 16, ElementwiseQuantum(channel), [&](const cv::Range& rows) {
        cv::Mat band = channel.rowRange(rows);
        const cv::Mat smooth = blurred.rowRange(rows);
        if (threshold <= 0) {
            cv::addWeighted(band, 1.0 - amount, smooth, amount, 0.0, band);
            return;
        }
        cv::Mat moved;
        cv::addWeighted(band, 1.0 - amount, smooth, amount, 0.0, moved);
        cv::Mat difference;
        cv::absdiff(band, smooth, difference);
        moved.copyTo(band, difference <= threshold);
    });
}

// Smooths (or sharpens) luma and chroma apart: the planes of YUV frames where they lie, the luma of
// grey frames, and the luma and chroma of an YCrCb image of RGB frames. Alpha is left alone.
class SmartBlur : public OperationOneInput<SettingsEffectSmartBlur>
{
public:
    SmartBlur(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectSmartBlur(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectSmartBlur& s = GetCurrentSettings();
        if (s.IsEmpty())
            return;
        const Proc::PixFmtDescription& description = DescribeFormat(*frame);
        if ((description.flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) != 0 ||
            description.format == Proc::PIX_FMT_GRAY8) {
            cv::Mat luma = WrapPlane(*frame, 0);
            SmoothLuma(luma);
            for (int plane = 1; plane <= 2 && plane < PixelPlaneCount(description); ++plane) {
                cv::Mat chroma = WrapPlane(*frame, plane);
                SmoothChroma(chroma);
            }
            FreeLargeWork(luma.total(), m_blurred);
            return;
        }

        ColourFrame colours(*frame);
        cv::Mat& pixels = colours.Pixels();
        if (pixels.empty())
            return;
        YCrCbOf(pixels, m_ycrcb, m_channels);
        SmoothLuma(m_channels[0]);
        SmoothChroma(m_channels[1]);
        SmoothChroma(m_channels[2]);
        StoreYCrCb(m_channels, pixels, m_ycrcb, m_colours);
        colours.Store();
        FreeLargeWork(pixels.total(), m_blurred, m_ycrcb, m_colours);
        if (pixels.total() > KEPT_WORK_PIXELS)
            m_channels.clear();
    }

private:
    void SmoothLuma(cv::Mat& luma)
    {
        const SettingsEffectSmartBlur& s = GetCurrentSettings();
        SmoothChannel(luma, s.LumaRadius, s.LumaBlur, s.LumaSharpen, s.LumaThreshold, m_blurred);
    }

    void SmoothChroma(cv::Mat& chroma)
    {
        const SettingsEffectSmartBlur& s = GetCurrentSettings();
        SmoothChannel(chroma, s.ChromaRadius, s.ChromaBlur, s.ChromaSharpen, s.ChromaThreshold, m_blurred);
    }

    // Work images reused by every run: the blurred channel (for each channel in turn), the YCrCb image,
    // its channels and the colours converted back.
    cv::Mat m_blurred;
    cv::Mat m_ycrcb;
    std::vector<cv::Mat> m_channels;
    cv::Mat m_colours;
};

const OperationDeclaration<SmartBlur> SMART_BLUR_OPERATION(Proc::SettingsEffectSmartBlur::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
