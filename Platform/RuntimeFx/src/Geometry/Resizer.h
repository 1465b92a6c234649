#pragma once

#include "GeometryEffect.h"

#include <MediaCore/Effects/IResize.h>
#include <MediaCore/Settings/SettingsResizer.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Scales a frame to the size SettingsResizer::GetOutputFrameSize gives, in the same pixel format: a
// new frame replaces the caller's (a frame that keeps its size and pixel aspect is left alone). Every
// plane is scaled on its own; PAL8 indexes take the nearest pixel and keep their palette.
class Resizer final : public GeometryEffect<Proc::IResize, Proc::SettingsResizer>
{
public:
    using GeometryEffect::GeometryEffect;

    void Process(SP<Proc::IDataVideo>& frame) override;
    // A description with a frame size gets the size the resizer produces.
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override;
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
