#pragma once

#include "GeometryEffect.h"

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/SettingsEffectPad.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Enlarges a frame by the margins of the settings (left, right, top, bottom) into a new frame with the
// frame's pixels inside. The margins take the pad colour (PAD_COLOR), the picture repeated (PAD_TILE)
// or the picture mirrored at its edges (PAD_MIRROR); chroma planes get their margins at the
// subsampled position.
class Pad final : public GeometryEffect<Proc::IOneInputEffectVideo, Proc::SettingsEffectPad>
{
public:
    using GeometryEffect::GeometryEffect;

    void Process(SP<Proc::IDataVideo>& frame) override;
    // A description with a frame size gets the padded size.
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override;
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
