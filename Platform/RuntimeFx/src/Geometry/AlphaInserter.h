#pragma once

#include "GeometryEffect.h"

#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Makes the grey second frame (GRAY8, or the luma of a planar YUV frame) of the first frame's size the
// first frame's alpha, in place. A format with alpha gets the bytes written into its alpha; a format
// without alpha keeps its pixels and takes the grey plane as its extra alpha plane 0, a view that
// stays valid while the grey frame lives. PAL8 frames throw EffectException.
class AlphaInserter final
    : public GeometryEffect<Proc::ITwoInputEffectVideo, Proc::SettingsEffectAlphaInserter>
{
public:
    using GeometryEffect::GeometryEffect;

    void Process(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second) override;
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
