#pragma once

#include <ImageFx/ImageFxExport.h>

#include <PictureParams/SettingsEffectReplaceChroma.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Settings/Color.h>

#include <BaseRuntime/RefCount/SP.h>

#include <array>
#include <cstdint>

namespace Zelbor {
namespace Proc {

// The colour replacement: lays the replacement colour over the parts of the frame whose colour lies near
// the key colour (or over the whole frame without the colour distance), optionally keeping the frame's
// luma and matching the brightness at a sample point.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateReplaceChroma(const SP<const IEffectFactory>& effectFactory,
                                                            const SP<const IFactoryDataVideo>& frameFactory);

// The soft mask of the colour replacement: a colour's distance from the key colour, through a cubic
// falloff from 255 (no distance) to 0 (the largest distance possible), then through the level table that
// maps the falloff between the inner and the outer radius onto MaskHigh .. MaskLow.
class IMAGEFX_EXPORT ChromaKeyMask
{
public:
    explicit ChromaKeyMask(const SettingsEffectReplaceChroma& settings);

    // The distance from the key colour to the farthest corner of the colour cube.
    double GetLargestDistance() const { return m_largest; }
    // The falloff at a distance: 255 below 0, 0 beyond the largest distance, the cubic between.
    int Falloff(double distance) const;
    // The mask value of a colour (alpha plays no part).
    std::uint8_t MaskOf(const Color& color) const;
    const std::array<std::uint8_t, 256>& GetLevels() const { return m_levels; }

private:
    Color m_key;
    double m_largest = 0.0;
    std::array<std::uint8_t, 256> m_levels{};
};

}  // namespace Proc
}  // namespace Zelbor
