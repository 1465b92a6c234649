#pragma once

#include "GeometryEffect.h"

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/SettingsEffectCrop.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Keeps the rectangle of the settings, clipped to the frame, as a new frame of its own pixels (chroma
// planes from the subsampled position). A rectangle that covers the whole frame leaves it alone; one
// that keeps nothing throws EffectException.
class Crop final : public GeometryEffect<Proc::IOneInputEffectVideo, Proc::SettingsEffectCrop>
{
public:
    using GeometryEffect::GeometryEffect;

    void Process(SP<Proc::IDataVideo>& frame) override;
    // A description with a frame size gets the clipped rectangle's size.
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override;
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
