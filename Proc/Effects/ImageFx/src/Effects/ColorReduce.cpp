#include <ImageFx/Effects/ColorReduce.h>

#include "Effects/RowBands.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>

#include <PictureParams/SettingsEffectColorReduce.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// Weights of red, green, blue and of alpha or filler.
const double g_weight[4] = {0.299, 0.587, 0.114, 0.0};

// A packed RGB format: for each selectable channel the byte positions (selected channel first), and
// the colour of each byte (0 red, 1 green, 2 blue, 3 alpha or filler).
struct DescType
{
    int format;
    std::array<std::array<int, 3>, 3> orders;
    std::array<int, 4> colours;
};

const std::vector<DescType> g_allowedFormatDescription = {
    {PIX_FMT_RGB24, {{{0, 1, 2}, {1, 0, 2}, {2, 0, 1}}}, {0, 1, 2, 3}},
    {PIX_FMT_BGR24, {{{2, 0, 1}, {1, 0, 2}, {0, 1, 2}}}, {2, 1, 0, 3}},
    {PIX_FMT_RGBA, {{{0, 1, 2}, {1, 0, 2}, {2, 0, 1}}}, {0, 1, 2, 3}},
    {PIX_FMT_RGB0, {{{0, 1, 2}, {1, 0, 2}, {2, 0, 1}}}, {0, 1, 2, 3}},
    {PIX_FMT_BGRA, {{{2, 0, 1}, {1, 0, 2}, {0, 1, 2}}}, {2, 1, 0, 3}},
    {PIX_FMT_BGR0, {{{2, 0, 1}, {1, 0, 2}, {0, 1, 2}}}, {2, 1, 0, 3}},
    {PIX_FMT_ARGB, {{{1, 2, 3}, {2, 1, 3}, {3, 1, 2}}}, {3, 0, 1, 2}},
    {PIX_FMT_0RGB, {{{1, 2, 3}, {2, 1, 3}, {3, 1, 2}}}, {3, 0, 1, 2}},
    {PIX_FMT_ABGR, {{{3, 1, 2}, {2, 1, 3}, {1, 2, 3}}}, {3, 2, 1, 0}},
    {PIX_FMT_0BGR, {{{3, 1, 2}, {2, 1, 3}, {1, 2, 3}}}, {3, 2, 1, 0}},
};

const std::vector<int> g_allowed = [] {
    std::vector<int> formats;
    for (const DescType& description : g_allowedFormatDescription)
        formats.push_back(description.format);
    return formats;
}();

// Replaces pixels where the selected channel clearly outweighs the other two by a neutral level from
// those two, tinted with the colour cast of the darkest pixel.
class ColorReduce : public EffectBaseCSCOneInput<SettingsEffectColorReduce>
{
public:
    using EffectBaseCSCOneInput::EffectBaseCSCOneInput;

    std::vector<int> GetAllowedPixelFormats() const override { return g_allowed; }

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
    // A channel outside 0..2 fails before the frame is converted or changed.
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const int channel = GetCurrentSettings().Channel;
        if (channel < 0 || channel > 2)
            BOOST_THROW_EXCEPTION(AddStack(std::runtime_error("logic error")));
        EffectBaseCSCOneInput::ProcessInternalImpl(frame);
    }

    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        const SettingsEffectColorReduce& s = GetCurrentSettings();
        const auto found =
            std::find_if(g_allowedFormatDescription.begin(), g_allowedFormatDescription.end(),
                         [&](const DescType& d) { return d.format == frame->GetPixelFormat(); });
        const std::array<int, 3>& order = found->orders[static_cast<std::size_t>(s.Channel)];
        const int a = order[0];
        const int b = order[1];
        const int c = order[2];
        const double wa = g_weight[found->colours[static_cast<std::size_t>(a)]];
        const double wb = g_weight[found->colours[static_cast<std::size_t>(b)]];
        const double wc = g_weight[found->colours[static_cast<std::size_t>(c)]];

        const ConstPlane in = static_cast<const IDataVideo&>(*frame).GetPlane(0);
        const auto size =
            static_cast<std::uint32_t>(PixFmtDescription::Find(found->format)->GetPlanWidthSize(1, 0));
        const std::uint32_t pixels = in.widthBytes / size;

        // The weighted levels of each channel, as the sums below add them.
        std::array<std::array<double, 256>, 3> weighted{};
        for (int v = 0; v < 256; ++v) {
            weighted[0][static_cast<std::size_t>(v)] = v * wa;
            weighted[1][static_cast<std::size_t>(v)] = v * wb;
            weighted[2][static_cast<std::size_t>(v)] = v * wc;
        }

        // The darkest pixel: the first of the smallest weighted sum. Each band finds its own first; the
        // earliest band of the smallest sum has the frame's.
        struct Darkest
        {
            double value = std::numeric_limits<double>::max();
            std::array<int, 3> levels{};
        };
        std::vector<Darkest> darkest(RowBands::Count(in.rows, pixels));
        RowBands::ForEach(in.rows, pixels, [&](std::uint32_t band, std::uint32_t first, std::uint32_t end) {
            Darkest found;
            for (std::uint32_t y = first; y < end; ++y) {
                const std::uint8_t* p = in.GetOffsetPtr(0, y);
                for (std::uint32_t x = 0; x < pixels; ++x, p += size) {
                    const double value = weighted[0][p[a]] + weighted[1][p[b]] + weighted[2][p[c]];
                    if (value < found.value)
                        found = {value, {p[a], p[b], p[c]}};
                }
            }
            darkest[band] = found;
        });
        Darkest dark;
        for (const Darkest& candidate : darkest) {
            if (candidate.value < dark.value)
                dark = candidate;
        }
        const int m = std::min({dark.levels[0], dark.levels[1], dark.levels[2]});
        const int da = dark.levels[0] - m;
        const int db = dark.levels[1] - m;
        const int dc = dark.levels[2] - m;

        const ReduceTable table = BuildReduceTable(weighted, s.RatioThreshold * 0.5, wa);
        // Sums past white stay white.
        std::array<std::array<std::uint8_t, 256>, 3> shifted{};
        for (int level = 0; level < 256; ++level) {
            shifted[0][static_cast<std::size_t>(level)] =
                static_cast<std::uint8_t>(std::min(level + da, 255));
            shifted[1][static_cast<std::size_t>(level)] =
                static_cast<std::uint8_t>(std::min(level + db, 255));
            shifted[2][static_cast<std::size_t>(level)] =
                static_cast<std::uint8_t>(std::min(level + dc, 255));
        }

        // Every byte of the result is written from the frame: no copy of it first.
        SP<IDataVideo> result = CreateFrameLike(*frame);
        const Plane out = result->GetPlane(0);
        RowBands::ForEach(in.rows, pixels, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
            for (std::uint32_t y = first; y < end; ++y) {
                const std::uint8_t* p = in.GetOffsetPtr(0, y);
                std::uint8_t* q = out.GetOffsetPtr(0, y);
                std::memcpy(q, p, std::size_t{pixels} * size);
                for (std::uint32_t x = 0; x < pixels; ++x, p += size, q += size) {
                    const std::size_t pair = (std::size_t{p[b]} << 8) | p[c];
                    if (p[a] < table.least[pair])
                        continue;
                    const std::uint8_t level = table.level[pair];
                    q[a] = shifted[0][level];
                    q[b] = shifted[1][level];
                    q[c] = shifted[2][level];
                }
            }
        });
        frame = result;
    }

private:
    // For every pair of levels of the other two channels (first << 8 | second): the least level of the
    // selected channel that is reduced (256: none), and the neutral level it is reduced to.
    struct ReduceTable
    {
        std::vector<std::uint16_t> least = std::vector<std::uint16_t>(65536);
        std::vector<std::uint8_t> level = std::vector<std::uint8_t>(65536);
    };

    // Whether a pixel of selected level v whose other two channels weigh rest is reduced: v clearly
    // outweighs them. With nothing in the other two any amount of the selected channel dominates;
    // black stays.
    static bool Reduces(int v, double rest, const std::array<double, 256>& selected, double limit)
    {
        return rest > 0 ? selected[static_cast<std::size_t>(v)] / rest > limit
                        : v > 0 && std::numeric_limits<double>::infinity() > limit;
    }

    // The ratio grows with the selected level, so the reduced levels of a pair are those from the
    // least one up; it is found from an estimate and checked against the test itself.
    static ReduceTable BuildReduceTable(const std::array<std::array<double, 256>, 3>& weighted, double limit,
                                        double wa)
    {
        ReduceTable table;
        for (std::size_t vb = 0; vb < 256; ++vb) {
            for (std::size_t vc = 0; vc < 256; ++vc) {
                const double rest = weighted[1][vb] + weighted[2][vc];
                int least = 0;
                if (rest > 0) {
                    const double estimate = std::floor(limit * rest / wa);
                    least = static_cast<int>(std::clamp(estimate, 0.0, 256.0));
                }
                while (least > 0 && Reduces(least - 1, rest, weighted[0], limit))
                    --least;
                while (least < 256 && !Reduces(least, rest, weighted[0], limit))
                    ++least;
                const std::size_t pair = (vb << 8) | vc;
                table.least[pair] = static_cast<std::uint16_t>(least);
                table.level[pair] = static_cast<std::uint8_t>(
                    static_cast<int>(std::clamp(std::round(rest * 0.5 / wa), 0.0, 255.0)));
            }
        }
        return table;
    }

    RefCountImpl m_refCount;
};

}  // namespace

SP<IOneInputEffectVideo> CreateColorReduce(const SP<const IEffectFactory>& effectFactory,
                                           const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new ColorReduce(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
