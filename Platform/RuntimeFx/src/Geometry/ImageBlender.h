#pragma once

#include "GeometryEffect.h"

#include <MediaCore/Effects/IBlend.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Lays the second frame over the first, in place, with its top-left corner at (X, Y) of the first;
// what falls outside the first frame is dropped. Each pixel moves toward the second frame's by the weight
// Opacity / 255 times the second frame's alpha / 255 (its alpha, else its extra alpha plane 0 with
// extra plane 1 for subsampled chroma, else opaque). Where the first frame has alpha and the mode is
// BLEND_ALPHA_OVER the second is composited over it and the alpha becomes that of the composite; in
// BLEND_ALPHA_KEEP the alpha stays. Both frames must have the same pixel format (not PAL8).
class ImageBlender final : public GeometryEffect<Proc::IBlend, Proc::SettingsEffectImageBlender>
{
public:
    using GeometryEffect::GeometryEffect;

    void SetBlendSettings(const Proc::SettingsEffectImageBlender& settings) override
    {
        SetSettings(settings);
    }
    const Proc::SettingsEffectImageBlender& GetBlendSettings() const override { return GetCurrentSettings(); }

    void Process(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second) override;
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
