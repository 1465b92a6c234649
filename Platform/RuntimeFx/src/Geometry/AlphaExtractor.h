#pragma once

#include "GeometryEffect.h"

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/SettingsEffectAlphaExtractor.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Replaces a frame with a GRAY8 frame of its size holding its alpha; a frame whose format has no
// alpha is replaced by no frame (a null reference).
class AlphaExtractor final
    : public GeometryEffect<Proc::IOneInputEffectVideo, Proc::SettingsEffectAlphaExtractor>
{
public:
    using GeometryEffect::GeometryEffect;

    void Process(SP<Proc::IDataVideo>& frame) override;
    // The output frames are GRAY8.
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override;
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
