#pragma once

#include "GeometryEffect.h"

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/SettingsEffectRotate.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Turns a frame clockwise by any angle about its centre into a new frame. With AutoCrop the frame
// keeps its size and the turned picture is enlarged just enough to cover it; without, the frame grows
// to hold the whole turned picture and the uncovered corners take the fill colour or the nearest edge
// pixel.
class Rotate final : public GeometryEffect<Proc::IOneInputEffectVideo, Proc::SettingsEffectRotate>
{
public:
    using GeometryEffect::GeometryEffect;

    void Process(SP<Proc::IDataVideo>& frame) override;
    // A description with a frame size gets the size of the turned frame.
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override;
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
