/*
 * Reduces every enabled correction to one 256-entry table per colour byte, so the pixels are
 * rewritten in a single pass however many corrections are on. ProcessInternalCSC has Count fill
 * the histograms, turns those into low and high bounds through StoreBounds, composes the tables
 * from the bounds and the exposure, and maps the frame into a new one. Histograms, bounds and
 * tables are members that each stage leaves for the next, so the stages must keep this order and
 * one instance can't work on two frames at once.
 */
#include <ImageFx/Effects/ColorBalanceAuto.h>

#include "Effects/PixelTables.h"
#include "Effects/RowBands.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>

#include <PictureParams/SettingsEffectColorBalanceAuto.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using PixelTables::Table;

// Corrects a packed RGB frame from its own histograms: a stretch of each channel, a stretch of the
// luma with a light gamma, and an exposure, all folded into one table per channel.
class ColorBalanceAuto : public EffectBaseCSCOneInput<SettingsEffectColorBalanceAuto>
{
public:
    using EffectBaseCSCOneInput::EffectBaseCSCOneInput;

    std::vector<int> GetAllowedPixelFormats() const override { return PixelTables::PackedRgbFormatList(); }

    // A frame already in a format the effect works in is read band by band over the pool into a new frame.
    int GetCapabilities(int pixelFormat) const override
    {
        const std::vector<int> allowed = GetAllowedPixelFormats();
        if (std::find(allowed.begin(), allowed.end(), pixelFormat) != allowed.end())
            return CAPABILITY_SPREADS_WORK | CAPABILITY_KEEPS_INPUT;
        return 0;
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // With both stretches off and zero exposure the tables would stay at identity. A new setting
    // that alters the tables must be tested here too, or it would count as empty when used alone.
    bool IsSettingsEmpty() const override
    {
        const SettingsEffectColorBalanceAuto& s = GetCurrentSettings();
        return !s.ChannelStretch && !s.LumaStretch && s.Exposure == 0;
    }

    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        const SettingsEffectColorBalanceAuto& s = GetCurrentSettings();
        const PixelTables::PackedRgb& property = PixelTables::PackedRgbFormats().at(frame->GetPixelFormat());
        // The weights are in thousandths, sum to 1000 and follow the byte order in memory, so
        // index k means the same byte in the weights, histograms and tables.
        const std::array<int, 3> weights =
            property.blueFirst ? std::array<int, 3>{114, 587, 299} : std::array<int, 3>{299, 587, 114};
        const ConstPlane in = static_cast<const IDataVideo&>(*frame).GetPlane(0);
        const std::uint64_t pixels =
            std::uint32_t{frame->GetFrameInfo()->width * frame->GetFrameInfo()->height};

        // One pass counts what both stretches read: the channel histograms are the same either way.
        if (s.ChannelStretch || s.LumaStretch)
            Count(in, property.bytesPerPixel, weights, s.LumaStretch);
        if (s.ChannelStretch) {
            // The cuts start as 10% and 1% of the pixels and are then divided by the channel's
            // integer weight, so a heavier channel gets smaller cuts. For 1,000,000 pixels, weight
            // 587 gives 170 and 17, while weight 114 gives 877 and 87.
            const auto low = static_cast<std::uint64_t>(static_cast<double>(pixels) * 10.0 / 100.0);
            const auto high = static_cast<std::uint64_t>(static_cast<double>(pixels) / 100.0);
            m_bounds.assign(6, 0);
            for (std::size_t k = 0; k < 3; ++k) {
                const auto weight = static_cast<std::uint64_t>(weights[k]);
                StoreBounds(k, PixelTables::FindBounds(m_histograms[k], low / weight, high / weight));
            }
        }
        if (s.LumaStretch) {
            // Here the cut is 0.5% of the pixels at both ends and for all four histograms, 5000
            // for 1,000,000 pixels.
            const auto cut = static_cast<std::uint64_t>(static_cast<double>(pixels) * 0.005);
            m_bounds.assign(8, 0);
            for (std::size_t k = 0; k < 4; ++k) {
                const PixelTables::Bounds bounds = PixelTables::FindBounds(m_histograms[k], cut, cut);
                // Each bound moves halfway out to its end of the range, which softens the stretch:
                // 20 and 200 become 10 and 227. A high bound of 255 stays 255, so the result still
                // fits the byte it is stored in.
                StoreBounds(k, {bounds.low / 2, bounds.high + (127 - bounds.high / 2)});
            }
        }

        // Starting from identity lets each enabled stage compose onto what is there, and a
        // disabled one is simply skipped.
        for (Table& table : m_tables)
            table = PixelTables::Identity();
        if (s.ChannelStretch) {
            for (std::size_t c = 0; c < 3; ++c)
                m_tables[c] = PixelTables::Compose(PixelTables::Stretch(m_bounds[2 * c], m_bounds[2 * c + 1]),
                                                   m_tables[c]);
        }
        if (s.LumaStretch) {
            Table gamma{};
            for (int i = 0; i < 256; ++i) {
                // The exponent just above 1 darkens the midtones slightly and keeps both ends: 0
                // stays 0, 64 becomes 61 and 255 stays 255. The added 0.5 makes the truncating
                // cast round to nearest.
                const double v = std::pow(i / 255.0, 1.0402365193472645) * 255.0 + 0.5;
                gamma[static_cast<std::size_t>(i)] = PixelTables::Limit(static_cast<long long>(v));
            }
            // The gamma is composed into all four tables, so each colour byte goes through it
            // twice, once with its own stretch and once with the luma's.
            std::array<Table, 4> stretch;
            for (std::size_t k = 0; k < 4; ++k)
                stretch[k] =
                    PixelTables::Compose(gamma, PixelTables::Stretch(m_bounds[2 * k], m_bounds[2 * k + 1]));
            for (std::size_t c = 0; c < 3; ++c)
                m_tables[c] = PixelTables::Compose(PixelTables::Compose(stretch[3], stretch[c]), m_tables[c]);
        }
        // Exposure is composed last, on top of whatever the stretches left in the tables.
        if (s.Exposure != 0) {
            const Table exposure = PixelTables::Exposure(s.Exposure, 0.03);
            for (Table& table : m_tables)
                table = PixelTables::Compose(exposure, table);
        }

        // Every byte of the result is written from the frame: no copy of it first.
        SP<IDataVideo> result = CreateFrameLike(*frame);
        PixelTables::MapPackedPixels(in, result->GetPlane(0), property.bytesPerPixel,
                                     {&m_tables[0], &m_tables[1], &m_tables[2]});
        // The source pixels were only read; the caller's pointer now refers to the new frame.
        frame = result;
    }

private:
    // Histograms of the three colour bytes, and with luma of their weighted sum as a fourth. Each band
    // of rows counts into its own histograms, added up under the lock.
    void Count(const ConstPlane& in, int bytesPerPixel, const std::array<int, 3>& weights, bool luma)
    {
        const std::size_t kinds = luma ? 4 : 3;
        // Assigning drops the previous frame's counts. Without luma there is no fourth histogram,
        // so index 3 may be read only when LumaStretch is set.
        m_histograms.assign(kinds, std::vector<std::uint64_t>(256, 0));
        const std::uint32_t pixels = in.widthBytes / static_cast<std::uint32_t>(bytesPerPixel);
        // The luma of a pixel as three table reads: weight times level for each colour byte.
        std::array<std::array<std::uint32_t, 256>, 3> weighted{};
        for (std::size_t k = 0; k < 3; ++k)
            for (std::uint32_t v = 0; v < 256; ++v)
                weighted[k][v] = v * static_cast<std::uint32_t>(weights[k]);
        std::mutex sum;
        RowBands::ForEach(in.rows, pixels, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
            // Counting locally keeps the lock out of the pixel loop. Bands may finish in any
            // order, since their counts are only added.
            std::array<std::array<std::uint32_t, 256>, 4> counts{};
            for (std::uint32_t y = first; y < end; ++y) {
                const std::uint8_t* p = in.GetOffsetPtr(0, y);
                if (luma) {
                    for (std::uint32_t x = 0; x < pixels; ++x, p += bytesPerPixel) {
                        ++counts[0][p[0]];
                        ++counts[1][p[1]];
                        ++counts[2][p[2]];
                        // Dividing by the weights' total keeps the index within 0..255: white
                        // gives 255000 / 1000 = 255. Blue-first bytes 10, 20, 30 give 21850 /
                        // 1000, counted at level 21.
                        ++counts[3][(weighted[0][p[0]] + weighted[1][p[1]] + weighted[2][p[2]]) / 1000];
                    }
                } else {
                    for (std::uint32_t x = 0; x < pixels; ++x, p += bytesPerPixel) {
                        ++counts[0][p[0]];
                        ++counts[1][p[1]];
                        ++counts[2][p[2]];
                    }
                }
            }
            std::lock_guard<std::mutex> lock(sum);
            for (std::size_t k = 0; k < kinds; ++k)
                for (std::size_t v = 0; v < 256; ++v)
                    m_histograms[k][v] += counts[k][v];
        });
    }

    // Writes the pair for histogram k at 2k and 2k + 1. The caller must have sized m_bounds first,
    // and both values must fit a byte.
    void StoreBounds(std::size_t k, const PixelTables::Bounds& bounds)
    {
        m_bounds[2 * k] = static_cast<std::uint8_t>(bounds.low);
        m_bounds[2 * k + 1] = static_cast<std::uint8_t>(bounds.high);
    }

    RefCountImpl m_refCount;
    std::vector<std::vector<std::uint64_t>> m_histograms;
    // Low and high alternate, one pair per histogram: six bytes for the colours, eight when luma
    // is included.
    std::vector<std::uint8_t> m_bounds;
    // Indexed by byte position in the pixel, not by colour name, so blue-first and red-first
    // formats share the same mapping code.
    std::array<Table, 3> m_tables{};
};

}  // namespace

SP<IOneInputEffectVideo> CreateColorBalanceAuto(const SP<const IEffectFactory>& effectFactory,
                                                const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new ColorBalanceAuto(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
