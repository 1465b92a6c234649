#include <ImageFx/Effects/BlackWhite.h>

#include "Effects/RowBands.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>

#include <PictureParams/SettingsEffectBlackWhite.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

const std::vector<int> g_allowedPixelFormatsBlackWhite = {PIX_FMT_GRAY8};

// Turns a grey frame into a two-colour palette frame: grey levels below the threshold take the dark
// colour, the others the light one.
class BlackWhite : public EffectBaseCSCOneInput<SettingsEffectBlackWhite>
{
public:
    BlackWhite(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseCSCOneInput(std::move(effectFactory), std::move(frameFactory))
    {
        BuildLevels();
    }

    using EffectBaseCSCOneInput::SetSettings;

    // The level table follows every call, also one with the settings already held.
    void SetSettings(const SettingsEffectBlackWhite& settings) override
    {
        EffectBaseCSCOneInput::SetSettings(settings);
        BuildLevels();
    }

    std::vector<int> GetAllowedPixelFormats() const override { return g_allowedPixelFormatsBlackWhite; }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        const SettingsEffectBlackWhite& s = GetCurrentSettings();
        SP<IDataVideo> result = GetFrameFactory()->CreateDataVideo(PIX_FMT_PAL8, frame->GetFrameInfo());
        // Palette entries are 32-bit words 0xAARRGGBB, as the converters read them.
        const std::uint32_t colours[2] = {s.ColorDark.bgra(), s.ColorLight.bgra()};
        std::memcpy(result->GetPlane(1).data, colours, sizeof(colours));

        const ConstPlane in = static_cast<const IDataVideo&>(*frame).GetPlane(0);
        const Plane out = result->GetPlane(0);
        const std::uint8_t* levels = m_levels.data();
        RowBands::ForEach(in.rows, in.widthBytes, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
            for (std::uint32_t y = first; y < end; ++y) {
                const std::uint8_t* from = in.GetOffsetPtr(0, y);
                std::uint8_t* to = out.GetOffsetPtr(0, y);
                for (std::uint32_t x = 0; x < in.widthBytes; ++x)
                    to[x] = levels[from[x]];
            }
        });
        frame = result;
    }

private:
    // Grey levels from the threshold's share of 256 (rounded half away from zero) up are light. A
    // threshold below 0 makes every level light, one of 1 or more every level dark.
    void BuildLevels()
    {
        double x = GetCurrentSettings().Threshold * 256.0;
        x = x >= 0 ? x + 0.5 : x - 0.5;
        const double start = std::clamp(x, 0.0, 256.0);
        m_levels.assign(256, 0);
        for (int level = static_cast<int>(start); level < 256; ++level)
            m_levels[static_cast<std::size_t>(level)] = 1;
    }

    RefCountImpl m_refCount;
    std::vector<std::uint8_t> m_levels;
};

}  // namespace

SP<IOneInputEffectVideo> CreateBlackWhite(const SP<const IEffectFactory>& effectFactory,
                                          const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new BlackWhite(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
