#pragma once

#include "GeometryEffect.h"

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/SettingsEffectFlip.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Mirrors a frame in place: left to right, top to bottom, or both.
class Flip final : public GeometryEffect<Proc::IOneInputEffectVideo, Proc::SettingsEffectFlip>
{
public:
    using GeometryEffect::GeometryEffect;

    void Process(SP<Proc::IDataVideo>& frame) override;
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
