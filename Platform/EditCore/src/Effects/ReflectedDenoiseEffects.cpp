#include "Effects/EffectDeclaration.h"

#include <PictureParams/SettingsEffectDenoiseChromaLuma.h>
#include <PictureParams/SettingsEffectDenoiseDct.h>
#include <PictureParams/SettingsEffectDenoiseOvercompleteWavelet.h>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace DovizIded {
namespace Reflection {

namespace {

// The classic noise reductions of the denoise presets. Their strengths are noise levels, not distances:
// on a scaled image the chroma/luma and DCT reductions keep their settings; the wavelet reduction drops
// the levels that the scaling has already averaged away (at least one stays). They are the long effects
// of a preset's step: the block DCT about five times the non-local means, which takes a little more than
// the wavelet shrinkage.
bool DeclareDenoiseEffects()
{
    using namespace Proc;

    const auto keep = [](Proc::Settings&, double) {};
    DeclareReflected<SettingsEffectDenoiseChromaLuma>(
        ReflectionBuilder<SettingsEffectDenoiseChromaLuma>()
            .Add("LumaStrength", &SettingsEffectDenoiseChromaLuma::LumaStrength)
            .Add("ChromaStrength", &SettingsEffectDenoiseChromaLuma::ChromaStrength)
            .Build(),
        EffectTraits::Spatial(keep).WithCost(1000.0));
    DeclareReflected<SettingsEffectDenoiseDct>(
        ReflectionBuilder<SettingsEffectDenoiseDct>().Add("Sigma", &SettingsEffectDenoiseDct::Sigma).Build(),
        EffectTraits::Spatial(keep).WithCost(5000.0));
    DeclareReflected<SettingsEffectDenoiseOvercompleteWavelet>(
        ReflectionBuilder<SettingsEffectDenoiseOvercompleteWavelet>()
            .Add("Depth", &SettingsEffectDenoiseOvercompleteWavelet::Depth)
            .Add("LumaStrength", &SettingsEffectDenoiseOvercompleteWavelet::LumaStrength)
            .Add("ChromaStrength", &SettingsEffectDenoiseOvercompleteWavelet::ChromaStrength)
            .Build(),
        EffectTraits::Spatial([](Proc::Settings& settings, double factor) {
            auto& s = static_cast<SettingsEffectDenoiseOvercompleteWavelet&>(settings);
            if (s.Depth <= 1 || factor >= 1.0)
                return;
            const int dropped = static_cast<int>(std::lround(std::log2(1.0 / factor)));
            s.Depth = std::max(1, s.Depth - dropped);
        }).WithCost(800.0));
    return true;
}

const bool DENOISE_EFFECTS_DECLARED = DeclareDenoiseEffects();

}  // namespace

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor
