#pragma once

#include "GeometryEffect.h"

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Turns a frame by quarter turns clockwise. A half turn works in place; a quarter turn makes a new
// frame with width and height (and the pixel aspect) swapped. Angles that are whole multiples of 90
// count as degrees, as some presets write them; any other angle counts quarter turns.
class Transpose final : public GeometryEffect<Proc::IOneInputEffectVideo, Proc::SettingsEffectTranspose>
{
public:
    using GeometryEffect::GeometryEffect;

    // 0 to 3 quarter turns clockwise for an angle of the settings.
    static int QuarterTurns(int angle);

    void Process(SP<Proc::IDataVideo>& frame) override;
    // A description with a frame size gets it turned.
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override;
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
