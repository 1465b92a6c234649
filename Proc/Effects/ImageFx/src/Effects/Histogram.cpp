/*
 * Replaces a frame with a picture of its channel histograms, drawn as overlapping red, green and
 * blue areas above an optional grey ramp. Settings are checked and the sub-effects prepared first;
 * each frame is then counted, scaled to the tallest inner bin, optionally smoothed and drawn at
 * 256 columns, one per bin. Only the finished picture is resized to the requested width. The eight
 * rows of 256 values made for each frame carry the data between the steps: raw counts in the first
 * four, the curves to draw in the last four.
 */
#include <ImageFx/Effects/Histogram.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>
#include <ImageFx/Spline/Spliner.h>

#include <PictureParams/SettingsEffectHistogram.h>

#include <MediaCore/Effects/IResize.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// CountChannels throws for a format outside these three, so its check and this list must change
// together.
const std::vector<int> g_allowedFixelFormats{PIX_FMT_RGB24, PIX_FMT_YUV420P, PIX_FMT_YUV444P};

// Opaque pixels (bytes red, green, blue, alpha from the lowest) and what they become in the graph:
// every colour the curves make stays, except white, where all three overlap, which turns light grey.
const std::map<std::uint32_t, std::uint32_t> g_colorLut{
    {0xff000000u, 0xff000000u}, {0xff0000ffu, 0xff0000ffu}, {0xff00ff00u, 0xff00ff00u},
    {0xff00ffffu, 0xff00ffffu}, {0xffff0000u, 0xffff0000u}, {0xffff00ffu, 0xffff00ffu},
    {0xffffff00u, 0xffffff00u}, {0xffffffffu, 0xffefefefu},
};

constexpr int kBins = 256;
constexpr int kGrid = 100;

class Histogram : public EffectBaseCSCOneInput<SettingsEffectHistogram>
{
    using Base = EffectBaseCSCOneInput<SettingsEffectHistogram>;

public:
    // The positions 0 to 255 serve both as the sample places the smoother is built on and as the
    // places where its curve is read back.
    Histogram(const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory)
        : Base(effectFactory, frameFactory),
          m_resizer(SubEffects::MakeOne(*effectFactory, IResize::CLASS_ID)),
          m_positions(kBins)
    {
        for (int i = 0; i < kBins; ++i)
            m_positions[i] = i;
    }

    using Base::SetSettings;

    // Sizes that leave no picture are refused and the settings kept. The resizer and the smoother
    // follow the settings.
    void SetSettings(const SettingsEffectHistogram& settings) override
    {
        // Either part may be absent: Height 0 with ExtraHeight 20 gives a ramp alone, while 0 and
        // 0 is refused. The sum is taken in 64 bits because the later int additions of the two
        // heights rely on it fitting.
        if (settings.Width < 1 || settings.Height < 0 || settings.ExtraHeight < 0 ||
            static_cast<std::int64_t>(settings.Height) + settings.ExtraHeight < 1 ||
            static_cast<std::int64_t>(settings.Height) + settings.ExtraHeight > INT32_MAX)
            BOOST_THROW_EXCEPTION(AddStack(EffectException("The histogram picture has no size")));
        // This has to come before the resizer is set up, because PictureInfo reads the heights
        // from the current settings.
        Base::SetSettings(settings);
        const SettingsEffectHistogram& current = GetCurrentSettings();
        // At 256 columns the resizer keeps whatever settings it had, which is harmless because
        // ProcessInternalCSC skips it under the same condition. Both conditions must stay alike.
        if (current.Width != kBins) {
            SettingsResizer resizer;
            resizer.Mode = SettingsResizer::MODE_SIZE;
            resizer.Fit = SettingsResizer::FIT_EXACT;
            resizer.SetTarget(PictureInfo(current.Width));
            resizer.ExactWidth = true;
            resizer.ExactHeight = true;
            resizer.Method = SettingsResizer::METHOD_BICUBIC;
            m_resizer->SetSettings(resizer);
        }
        // No knots (zero or fewer) means no smoothing; the smoother is rebuilt only when the count changes.
        const int knots = std::max(current.SplineKnots, 0);
        if (knots != m_smootherKnots) {
            m_smoother.reset();
            if (knots > 0)
                m_smoother = std::make_unique<Spliner>(m_positions, static_cast<std::uint64_t>(knots) + 1);
            m_smootherKnots = knots;
        }
    }

    std::vector<int> GetAllowedPixelFormats() const override { return g_allowedFixelFormats; }
    bool CheckForConvertColorspaceToSource() const override { return false; }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // No settings count as empty, since processing replaces the frame with a new picture whatever
    // they hold.
    bool IsSettingsEmpty() const override { return false; }

    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        const SettingsEffectHistogram& settings = GetCurrentSettings();
        // Rows 0 to 3 take raw counts and rows 4 to 7 the matching curves. CountChannels fills
        // only rows 0 to 2, so row 3 stays zero and mask bit 3 cannot raise the peak.
        Spliner::ValueMatrixType rows(8, std::vector<double>(kBins, 0.0));
        CountChannels(*frame, rows);

        // One peak is shared by the selected channels, so their curves stay comparable. The end
        // bins are left out because large pure black or white areas would otherwise flatten the
        // rest.
        double peak = 0.0;
        for (int c = 0; c < 4; ++c) {
            if (ChannelSelected(c))
                peak = std::max(peak, *std::max_element(rows[c].begin() + 1, rows[c].begin() + kBins - 1));
        }
        // The end bins, which had no say in the peak, are cut to it before smoothing: with a peak
        // of 200, a count of 5000 in bin 0 becomes 200.
        for (int c = 0; c < 3; ++c) {
            rows[c][0] = std::min(rows[c][0], peak);
            rows[c][kBins - 1] = std::min(rows[c][kBins - 1], peak);
        }
        for (int c = 0; c < 4; ++c) {
            if (m_smoother && ChannelSelected(c)) {
                m_smoother->Initialize(rows[c]);
                m_smoother->Compute(m_positions, rows[4 + c]);
            } else {
                rows[4 + c] = rows[c];
            }
        }
        // Without a peak (no selected channel has samples in bins 1 to 254) there is no graph.
        const bool graph = peak > 0.0 && settings.Height > 0;
        // After this the peak equals Height: with a peak of 200 and Height 100 the scale is 2, and
        // a count of 50 becomes 25. The condition also keeps a zero peak or zero Height out of the
        // divisions.
        if (graph) {
            const double scale = peak / settings.Height;
            for (std::vector<double>& row : rows) {
                for (double& value : row)
                    value /= scale;
            }
        }

        const Conf::FrameInfo info = PictureInfo(kBins);
        SP<IDataVideo> picture = GetFrameFactory()->CreateDataVideo(PIX_FMT_RGBA, &info);
        picture->Fill(Color::Black(1.0));
        // The source frame is let go only here, after its samples have been counted. Later drawing
        // through plane still reaches the result, as frame and picture refer to the same object.
        frame = picture;
        const Plane plane = picture->GetPlane(0);
        // The ramp lies under the graph and labels the bins: column x has grey level x. With
        // Height 100 and ExtraHeight 20 it fills rows 100 to 119.
        for (int r = settings.Height; r < settings.Height + settings.ExtraHeight; ++r) {
            std::uint8_t* row = plane.GetOffsetPtr(0, static_cast<std::uint32_t>(r));
            for (int x = 0; x < kBins; ++x) {
                const auto grey = static_cast<std::uint8_t>(x);
                const std::uint8_t pixel[4] = {grey, grey, grey, 255};
                std::memcpy(row + 4 * x, pixel, 4);
            }
        }
        if (graph)
            DrawGraph(plane, rows);
        if (settings.Width != kBins)
            m_resizer->Process(frame);
    }

private:
    // Bit c of Mask switches channel c on, so a mask of 5 selects channels 0 and 2.
    bool ChannelSelected(int channel) const { return (GetCurrentSettings().Mask >> channel & 1u) != 0; }

    Conf::FrameInfo PictureInfo(int width) const
    {
        const SettingsEffectHistogram& settings = GetCurrentSettings();
        Conf::FrameInfo info;
        info.width = static_cast<std::uint32_t>(width);
        info.height = static_cast<std::uint32_t>(settings.Height + settings.ExtraHeight);
        info.aspectNum = 1;
        info.aspectDen = 1;
        return info;
    }

    // Counts channels 0 to 2 into rows 0 to 2: every sample of a small frame, a 100 x 100 grid of a
    // larger one.
    static void CountChannels(const IDataVideo& frame, Spliner::ValueMatrixType& rows)
    {
        const int format = frame.GetPixelFormat();
        if (format != PIX_FMT_YUV420P && format != PIX_FMT_YUV444P && format != PIX_FMT_RGB24)
            BOOST_THROW_EXCEPTION(AddStack(EffectException("Unsupported pixel format")));
        const PixFmtDescription& description = *PixFmtDescription::Find(format);
        const Conf::FrameInfo& info = *frame.GetFrameInfo();
        // A 640 x 359 frame adds up to 999 and is read completely; 640 x 360 reaches 1000 and is
        // sampled.
        const bool whole = info.width + info.height < 1000;
        const bool packed = format == PIX_FMT_RGB24;
        for (int c = 0; c < 3; ++c) {
            // Packed RGB keeps its channels in one plane, three bytes apart, while YUV has a plane
            // for each. For YUV, rows 0 to 2 therefore hold Y, U and V, which DrawGraph shows in
            // red, green and blue.
            const ConstPlane plane = frame.GetPlane(packed ? 0 : c);
            const std::uint32_t step = packed ? 3 : 1;
            const std::uint32_t offset = packed ? static_cast<std::uint32_t>(c) : 0;
            std::vector<double>& counts = rows[static_cast<std::size_t>(c)];
            if (whole) {
                for (std::uint32_t y = 0; y < plane.rows; ++y) {
                    const std::uint8_t* row = plane.GetOffsetPtr(0, y);
                    for (std::uint32_t x = offset; x < plane.widthBytes; x += step)
                        counts[row[x]] += 1.0;
                }
                continue;
            }
            // The plane's own size is needed, as 4:2:0 chroma has half the width and height. Grid
            // indices stay below it: at height 360, the last luma row read is 360 * 99 / 100 =
            // 356. A side shorter than 100 is visited repeatedly, so a width of 50 counts each
            // column twice.
            const std::uint64_t width = info.width >> description.GetPlaneShiftW(packed ? 0 : c);
            const std::uint64_t height = info.height >> description.GetPlaneShiftH(packed ? 0 : c);
            for (std::uint64_t i = 0; i < kGrid; ++i) {
                const std::uint8_t* row =
                    plane.GetOffsetPtr(0, static_cast<std::uint32_t>(height * i / kGrid));
                for (std::uint64_t k = 0; k < kGrid; ++k)
                    counts[row[step * (k * width / kGrid) + offset]] += 1.0;
            }
        }
    }

    // Rows 0 to Height - 1: a channel's colour byte lights where the row's height above the ramp is
    // below its curve; where all three overlap the pixel turns light grey.
    void DrawGraph(const Plane& plane, const Spliner::ValueMatrixType& rows) const
    {
        const int height = GetCurrentSettings().Height;
        for (int r = 0; r < height; ++r) {
            std::uint8_t* row = plane.GetOffsetPtr(0, static_cast<std::uint32_t>(r));
            // t runs from Height in the top row down to 1 in the bottom row. As the comparison is
            // strict, a value of 25 lights the 24 lowest rows, and a value above Height merely
            // fills the column.
            const int t = height - r;
            for (int x = 0; x < kBins; ++x) {
                std::uint8_t* pixel = row + 4 * x;
                for (int c = 0; c < 3; ++c) {
                    if (ChannelSelected(c) && t < rows[4 + c][x]) {
                        pixel[c] = 255;
                        pixel[3] = 255;
                    }
                }
                // The copy avoids an unaligned or aliased 32-bit read. The table's keys match only
                // where the lowest byte comes first in memory.
                std::uint32_t value = 0;
                std::memcpy(&value, pixel, 4);
                const auto mapped = g_colorLut.find(value);
                if (mapped != g_colorLut.end())
                    std::memcpy(pixel, &mapped->second, 4);
            }
        }
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_resizer;
    std::vector<double> m_positions;
    std::unique_ptr<Spliner> m_smoother;
    // Zero agrees with the empty m_smoother, so settings without knots build nothing.
    int m_smootherKnots = 0;
};

}  // namespace

SP<IOneInputEffectVideo> CreateHistogram(const SP<const IEffectFactory>& effectFactory,
                                         const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new Histogram(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
