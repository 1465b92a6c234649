#include <ImageFx/Effects/ColorReduce.h>

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>

#include <PictureParams/SettingsEffectColorReduce.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

        SP<IDataVideo> result = frame->Clone(IDataVideo::CopyDataCompact);
        const Plane plane = result->GetPlane(0);
        const auto size =
            static_cast<std::uint32_t>(PixFmtDescription::Find(found->format)->GetPlanWidthSize(1, 0));
        const std::uint32_t pixels = plane.widthBytes / size;

        // The darkest pixel: the first of the smallest weighted sum.
        int va = 0;
        int vb = 0;
        int vc = 0;
        double darkest = std::numeric_limits<double>::max();
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            const std::uint8_t* p = plane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < pixels; ++x, p += size) {
                const double value = p[a] * wa + p[b] * wb + p[c] * wc;
                if (value < darkest) {
                    darkest = value;
                    va = p[a];
                    vb = p[b];
                    vc = p[c];
                }
            }
        }
        const int m = std::min({va, vb, vc});
        const int da = va - m;
        const int db = vb - m;
        const int dc = vc - m;

        const double limit = s.RatioThreshold * 0.5;
        const auto store = [](int v) { return static_cast<std::uint8_t>(std::min(v, 255)); };
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            std::uint8_t* p = plane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < pixels; ++x, p += size) {
                const double rest = p[b] * wb + p[c] * wc;
                // With nothing in the other two channels any amount of the selected one dominates;
                // black stays.
                const bool reduce = rest > 0 ? p[a] * wa / rest > limit
                                             : p[a] > 0 && std::numeric_limits<double>::infinity() > limit;
                if (!reduce)
                    continue;
                const int level = static_cast<int>(std::clamp(std::round(rest * 0.5 / wa), 0.0, 255.0));
                // Sums past white stay white.
                p[a] = store(level + da);
                p[b] = store(level + db);
                p[c] = store(level + dc);
            }
        }
        frame = result;
    }

private:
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
