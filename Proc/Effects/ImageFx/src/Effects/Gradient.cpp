#include <ImageFx/Effects/Gradient.h>

#include <ImageFx/Framework/EffectBaseCSCLuma.h>

#include <PictureParams/SettingsEffectGradient.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// Works on the grey picture: the grey levels become the indices of a palette frame whose 256 colours run
// through the gradient's stops; the base brings that frame to YUV and puts the grey picture's luma back.
class Gradient : public EffectBaseCSCLuma<SettingsEffectGradient>
{
public:
    using EffectBaseCSCLuma::EffectBaseCSCLuma;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetSettings(const SettingsEffectGradient& settings) override
    {
        if (GetCurrentSettings() == settings)
            return;
        EffectBaseCSCLuma::SetSettings(settings);
        if (!settings.GRADIENTS.empty())
            BuildPalette(settings.GRADIENTS);
    }
    using EffectBaseCSCLuma::SetSettings;

protected:
    bool IsSettingsEmpty() const override { return GetCurrentSettings().GRADIENTS.empty(); }

    // Every colour is taken from grey: the palette holds the gradient's colours by grey level.
    std::vector<int> GetAllowedPixelFormats() const override { return {PIX_FMT_GRAY8}; }

    void ProcessInternalCSCLuma(SP<IDataVideo>& frame) override
    {
        SP<IDataVideo> indexed = GetFrameFactory()->CreateDataVideo(PIX_FMT_PAL8, frame->GetFrameInfo());
        CopyPlane(static_cast<const IDataVideo&>(*frame).GetPlane(0), indexed->GetPlane(0));
        ConstPlane palette;
        palette.data = m_palette.data();
        palette.stride = static_cast<std::int32_t>(m_palette.size());
        palette.widthBytes = static_cast<std::uint32_t>(m_palette.size());
        palette.rows = 1;
        CopyPlane(palette, indexed->GetPlane(1));
        frame = indexed;
    }

private:
    // Entry k of the palette (blue, green, red, alpha) runs linearly, truncating, from the stop at or
    // before k to the next; below the first stop and from the last stop on the entries hold their colour.
    void BuildPalette(const SettingsEffectGradient::GradientMap& stops)
    {
        std::map<int, Color> points(stops.begin(), stops.end());
        points.emplace(0, stops.begin()->second);
        points.emplace(256, stops.rbegin()->second);
        auto next = points.begin();
        for (auto at = next++; next != points.end(); at = next++) {
            const int p = at->first;
            const int q = next->first;
            const int from[4] = {at->second.r, at->second.g, at->second.b, at->second.a};
            const int to[4] = {next->second.r, next->second.g, next->second.b, next->second.a};
            for (int k = p; k < q; ++k) {
                std::uint8_t c[4];
                for (int i = 0; i < 4; ++i)
                    c[i] = static_cast<std::uint8_t>(from[i] + (to[i] - from[i]) * (k - p) / (q - p));
                std::uint8_t* entry = &m_palette[static_cast<std::size_t>(k) * 4];
                entry[0] = c[2];
                entry[1] = c[1];
                entry[2] = c[0];
                entry[3] = c[3];
            }
        }
    }

    RefCountImpl m_refCount;
    std::array<std::uint8_t, 1024> m_palette{};
};

}  // namespace

SP<IOneInputEffectVideo> CreateGradient(const SP<const IEffectFactory>& effectFactory,
                                        const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new Gradient(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
