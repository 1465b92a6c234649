#pragma once

#include "GeometryEffect.h"

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// From a grey mask (GRAY8, or the luma of a planar YUV frame) makes the second extra alpha plane that
// frames of the settings' format carry beside it: a new GRAY8 frame at the chroma resolution of that
// format, each pixel the mean of the mask over its chroma block (the mask's own size for formats
// without subsampled chroma). An unknown format throws EffectException.
class ExtraAlphaExtractor final
    : public GeometryEffect<Proc::IOneInputEffectVideo, Proc::SettingsEffectExtraAlphaExtractor>
{
public:
    using GeometryEffect::GeometryEffect;

    void Process(SP<Proc::IDataVideo>& frame) override;
    // The output frames are GRAY8 at the chroma size.
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override;
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
