#include "ColourFrame.h"
#include "ColourLoops.h"
#include "OperationCreators.h"
#include "OperationOneInput.h"

#include <PictureParams/SettingsEffectVibrance.h>

#include <algorithm>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectVibrance;

// Vibrance in place: a positive strength (up to 100) saturates dull colours more than vivid ones, a
// negative one (down to -100) desaturates evenly, -100 giving grey. Each colour moves away from (or
// toward) its luma. Grey pixels and grey frames stay as they are; so does everything at strength 0.
class Vibrance : public OperationOneInput<SettingsEffectVibrance>
{
public:
    Vibrance(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectVibrance(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const double strength = std::clamp(GetCurrentSettings().Strength, -100, 100) / 100.0;
        if (strength == 0.0)
            return;
        ColourFrame colours(*frame);
        if (colours.Pixels().channels() == 1)
            return;
        ForEachColour(colours.Pixels(), [strength](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
            const int high = std::max({b, g, r});
            const int low = std::min({b, g, r});
            const double saturation = (high - low) / 255.0;
            const double factor = strength > 0.0 ? 1.0 + strength * (1.0 - saturation) : 1.0 + strength;
            const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
            b = ToByte(luma + (b - luma) * factor);
            g = ToByte(luma + (g - luma) * factor);
            r = ToByte(luma + (r - luma) * factor);
        });
        colours.Store();
    }
};

}  // namespace

OneInputEffect CreateVibrance(EffectFactoryRef effects, FrameFactoryRef frames)
{
    return OneInputEffect(new Vibrance(effects, frames));
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
