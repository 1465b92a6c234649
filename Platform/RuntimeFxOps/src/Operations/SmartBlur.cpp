#include "ColourChannels.h"
#include "ColourFrame.h"
#include "ElementwiseBands.h"
#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <MediaCore/Settings/SettingsEffectSmartBlur.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectSmartBlur;

// How one channel is smoothed: a Gaussian of sigma radius / 10 pixels; the channel moves toward it by
// (blur - sharpen) percent, or away from it when sharpen is the larger. With a threshold, samples that
// differ from their blurred value by more than it keep their value.
struct ChannelSmoothing
{
    int radiusTenths = 0;
    int blur = 0;
    int sharpen = 0;
    int threshold = 0;

    double Amount() const { return (blur - sharpen) / 100.0; }
    bool Changes() const { return Amount() != 0.0 && radiusTenths > 0; }
};

// The Gaussian's standard deviation on a channel of the size.
double SigmaOf(const ChannelSmoothing& smoothing, const cv::Size& size)
{
    return LimitToExtent(smoothing.radiusTenths / 10.0, size);
}

// The rows above and below a row that its Gaussian reads (OpenCV's kernel size for 8-bit images).
int ReachOf(double sigma)
{
    return (cvRound(sigma * 3 * 2 + 1) | 1) / 2;
}

// The Gaussian of a whole channel (OpenCV spreads it over its pool) into blurred.
void BlurChannel(const cv::Mat& channel, const ChannelSmoothing& smoothing, cv::Mat& blurred)
{
    cv::GaussianBlur(channel, blurred, cv::Size(), SigmaOf(smoothing, channel.size()), 0.0,
                     cv::BORDER_REPLICATE);
}

// The rows of a band of a channel moved toward (or away from) the same rows of its Gaussian, into mixed
// (which may be band). Bands must start at a multiple of the channel's ElementwiseQuantum rows, so that
// they get the bytes of one whole-image call.
void MixBand(const cv::Mat& band, const cv::Mat& smooth, const ChannelSmoothing& smoothing, cv::Mat& mixed)
{
    const double amount = smoothing.Amount();
    if (smoothing.threshold <= 0) {
        cv::addWeighted(band, 1.0 - amount, smooth, amount, 0.0, mixed);
        return;
    }
    cv::Mat moved;
    cv::addWeighted(band, 1.0 - amount, smooth, amount, 0.0, moved);
    cv::Mat difference;
    cv::absdiff(band, smooth, difference);
    if (mixed.data != band.data)
        band.copyTo(mixed);
    moved.copyTo(mixed, difference <= smoothing.threshold);
}

// One whole channel smoothed: its Gaussian into blurred, kept by the caller from one run to the next,
// then the mix in bands of rows over the pool.
void SmoothChannel(cv::Mat& channel, const ChannelSmoothing& smoothing, cv::Mat& blurred)
{
    if (!smoothing.Changes() || channel.empty())
        return;
    BlurChannel(channel, smoothing, blurred);
    ForEachBand(channel.rows, 16, ElementwiseQuantum(channel), [&](const cv::Range& rows) {
        cv::Mat band = channel.rowRange(rows);
        MixBand(band, blurred.rowRange(rows), smoothing, band);
    });
}

// Bands are converted in pieces of rows of at most this many pixels, through work images that each
// thread of the pool keeps from one piece to the next: small enough to stay in the cache, and to leave
// little memory held after a full-size run.
constexpr int PIECE_PIXELS = 1 << 15;

struct BandWork
{
    cv::Mat ycrcb;
    cv::Mat colours;
    // The Gaussian of each channel over a band and the rows its kernel reaches, and the band's mixed rows.
    cv::Mat blurred[3];
    cv::Mat mixed[3];

    void Release()
    {
        for (cv::Mat* image :
             {&ycrcb, &colours, &blurred[0], &blurred[1], &blurred[2], &mixed[0], &mixed[1], &mixed[2]})
            image->release();
    }
};

// The first rows of a work image kept by a thread, grown when it holds fewer rows or other columns than
// asked, so that the bands of one run, which differ in size at the image's edges, share one image.
cv::Mat WorkRows(cv::Mat& kept, int rows, int cols, int type)
{
    if (kept.rows < rows || kept.cols != cols || kept.type() != type)
        kept.create(std::max(rows, kept.cols == cols && kept.type() == type ? kept.rows : 0), cols, type);
    return kept.rowRange(0, rows);
}

BandWork& ThreadBandWork()
{
    thread_local BandWork work;
    return work;
}

// Calls piece(rows) for pieces of the rows, each of at most PIECE_PIXELS pixels (and at least one row).
template <class Piece>
void ForEachPiece(const cv::Range& rows, int columns, Piece piece)
{
    const int step = std::max(1, PIECE_PIXELS / std::max(1, columns));
    for (int first = rows.start; first < rows.end; first += step)
        piece(cv::Range(first, std::min(rows.end, first + step)));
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
            SmoothChannel(luma, Luma(), m_blurred);
            for (int plane = 1; plane <= 2 && plane < PixelPlaneCount(description); ++plane) {
                cv::Mat chroma = WrapPlane(*frame, plane);
                SmoothChannel(chroma, Chroma(), m_blurred);
            }
            FreeLargeWork(luma.total(), m_blurred);
            return;
        }

        ColourFrame colours(*frame);
        cv::Mat& pixels = colours.Pixels();
        if (pixels.empty())
            return;
        SmoothColours(pixels);
        colours.Store();
        FreeLargeWork(pixels.total(), m_ycrcb, m_channels[0], m_channels[1], m_channels[2]);
    }

private:
    ChannelSmoothing Luma() const
    {
        const SettingsEffectSmartBlur& s = GetCurrentSettings();
        return {s.LumaRadius, s.LumaBlur, s.LumaSharpen, s.LumaThreshold};
    }

    ChannelSmoothing Chroma() const
    {
        const SettingsEffectSmartBlur& s = GetCurrentSettings();
        return {s.ChromaRadius, s.ChromaBlur, s.ChromaSharpen, s.ChromaThreshold};
    }

    // Colour images in two passes over the pool with the bytes of whole-image calls: each band of rows
    // converted to YCrCb and split into the three channels; then each band on its own thread: the
    // Gaussian of each channel that changes over the band and the rows its kernel reaches (isolated
    // from the rest, as a whole-image call sees them), the band mixed with it, merged, converted back
    // and written over the colours (a fourth channel keeps its bytes).
    void SmoothColours(cv::Mat& pixels)
    {
        const ChannelSmoothing luma = Luma();
        const ChannelSmoothing chroma = Chroma();
        if (luma.Changes() && luma.radiusTenths == chroma.radiusTenths && luma.Amount() == chroma.Amount() &&
            luma.threshold == chroma.threshold) {
            SmoothColoursAlike(pixels, luma);
            return;
        }
        m_ycrcb.release();
        for (cv::Mat& channel : m_channels)
            channel.create(pixels.size(), CV_8UC1);
        const bool large = pixels.total() > KEPT_WORK_PIXELS;
        ForEachBand(pixels.rows, 16, 1, [&](const cv::Range& band) {
            BandWork& work = ThreadBandWork();
            ForEachPiece(band, pixels.cols, [&](const cv::Range& rows) {
                cv::cvtColor(pixels.rowRange(rows), work.ycrcb, cv::COLOR_BGR2YCrCb);
                cv::Mat channels[] = {m_channels[0].rowRange(rows), m_channels[1].rowRange(rows),
                                      m_channels[2].rowRange(rows)};
                cv::split(work.ycrcb, channels);
            });
            if (large)
                work.Release();
        });

        const ChannelSmoothing smoothing[] = {Luma(), Chroma(), Chroma()};
        double sigmas[3] = {};
        int reaches[3] = {};
        for (int c = 0; c < 3; ++c) {
            sigmas[c] = SigmaOf(smoothing[c], pixels.size());
            reaches[c] = ReachOf(sigmas[c]);
        }
        // Bands of at least the rows the kernels reach, so that the rows worked twice stay few.
        const int minRows = std::max({16, 2 * reaches[0], 2 * reaches[1]});
        ForEachBand(pixels.rows, minRows, ElementwiseQuantum(m_channels[0]), [&](const cv::Range& band) {
            BandWork& work = ThreadBandWork();
            cv::Mat channels[3];
            for (int c = 0; c < 3; ++c) {
                channels[c] = m_channels[c].rowRange(band);
                if (!smoothing[c].Changes())
                    continue;
                const cv::Range reached(std::max(0, band.start - reaches[c]),
                                        std::min(pixels.rows, band.end + reaches[c]));
                cv::GaussianBlur(m_channels[c].rowRange(reached), work.blurred[c], cv::Size(), sigmas[c], 0.0,
                                 cv::BORDER_REPLICATE | cv::BORDER_ISOLATED);
                const cv::Mat smooth =
                    work.blurred[c].rowRange(band.start - reached.start, band.end - reached.start);
                MixBand(channels[c], smooth, smoothing[c], work.mixed[c]);
                channels[c] = work.mixed[c];
            }
            ForEachPiece(band, pixels.cols, [&](const cv::Range& rows) {
                const cv::Range inBand(rows.start - band.start, rows.end - band.start);
                const cv::Mat pieces[] = {channels[0].rowRange(inBand), channels[1].rowRange(inBand),
                                          channels[2].rowRange(inBand)};
                cv::merge(pieces, 3, work.ycrcb);
                cv::Mat colours = pixels.rowRange(rows);
                if (pixels.channels() == 3) {
                    cv::cvtColor(work.ycrcb, colours, cv::COLOR_YCrCb2BGR);
                    return;
                }
                cv::cvtColor(work.ycrcb, work.colours, cv::COLOR_YCrCb2BGR, 4);
                StoreColoursKeepingFourth(work.colours, colours);
            });
            if (large)
                work.Release();
        });
    }

    // Colour images whose luma and chroma are smoothed alike: the same two passes on the interleaved
    // YCrCb image, whose Gaussian and mix give each channel the bytes of its own calls, without splitting
    // and merging the channels.
    void SmoothColoursAlike(cv::Mat& pixels, const ChannelSmoothing& smoothing)
    {
        for (cv::Mat& channel : m_channels)
            channel.release();
        m_ycrcb.create(pixels.size(), CV_8UC3);
        const bool large = pixels.total() > KEPT_WORK_PIXELS;
        ForEachBand(pixels.rows, 16, 1, [&](const cv::Range& rows) {
            cv::Mat ycrcb = m_ycrcb.rowRange(rows);
            cv::cvtColor(pixels.rowRange(rows), ycrcb, cv::COLOR_BGR2YCrCb);
        });

        const double sigma = SigmaOf(smoothing, pixels.size());
        const int reach = ReachOf(sigma);
        const int minRows = std::max(16, 2 * reach);
        ForEachBand(pixels.rows, minRows, ElementwiseQuantum(m_ycrcb), [&](const cv::Range& band) {
            BandWork& work = ThreadBandWork();
            const cv::Range reached(std::max(0, band.start - reach), std::min(pixels.rows, band.end + reach));
            cv::Mat blurred = WorkRows(work.blurred[0], reached.size(), pixels.cols, CV_8UC3);
            cv::GaussianBlur(m_ycrcb.rowRange(reached), blurred, cv::Size(), sigma, 0.0,
                             cv::BORDER_REPLICATE | cv::BORDER_ISOLATED);
            const cv::Mat smooth = blurred.rowRange(band.start - reached.start, band.end - reached.start);
            cv::Mat mixedBand = WorkRows(work.mixed[0], band.size(), pixels.cols, CV_8UC3);
            MixBand(m_ycrcb.rowRange(band), smooth, smoothing, mixedBand);
            ForEachPiece(band, pixels.cols, [&](const cv::Range& rows) {
                const cv::Mat mixed = mixedBand.rowRange(rows.start - band.start, rows.end - band.start);
                cv::Mat colours = pixels.rowRange(rows);
                if (pixels.channels() == 3) {
                    cv::cvtColor(mixed, colours, cv::COLOR_YCrCb2BGR);
                    return;
                }
                cv::cvtColor(mixed, work.colours, cv::COLOR_YCrCb2BGR, 4);
                StoreColoursKeepingFourth(work.colours, colours);
            });
            if (large)
                work.Release();
        });
    }

    // Work images reused by every run: the YCrCb channels of colour images (or the interleaved YCrCb image
    // when they are smoothed alike), and the Gaussian of each plane of YUV and grey frames in turn.
    cv::Mat m_ycrcb;
    cv::Mat m_channels[3];
    cv::Mat m_blurred;
};

const OperationDeclaration<SmartBlur> SMART_BLUR_OPERATION(Proc::SettingsEffectSmartBlur::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
