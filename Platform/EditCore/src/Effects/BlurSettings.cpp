#include <EditCore/Effects/BlurSettings.h>

#include "Effects/EffectDeclaration.h"

#include <cmath>
#include <limits>

namespace Zelbor {
namespace DovizIded {

namespace {

// Sigmas and box radii in pixels; a sigma that is not positive (the Y sigma following the X one) stays.
// A Gaussian that keeps edges stays one when scaled down: its sigma does not fall to a softening's.
const EffectDeclaration<BlurSettings> BLUR_SETTINGS_DECLARED(
    EffectTraits::Spatial([](Proc::Settings& settings, double factor) {
        auto& s = static_cast<Proc::SettingsEffectBlur&>(settings);
        const bool keepsEdges = s.Algorithm == Proc::SettingsEffectBlur::ALGORITHM_GAUSSIAN &&
                                s.SigmaX > Proc::SettingsEffectBlur::SOFTENING_SIGMA;
        for (double* sigma : {&s.SigmaX, &s.SigmaY, &s.ChromaSigmaX, &s.ChromaSigmaY}) {
            if (*sigma > 0.0)
                *sigma *= factor;
        }
        if (keepsEdges && s.SigmaX <= Proc::SettingsEffectBlur::SOFTENING_SIGMA)
            s.SigmaX =
                std::nextafter(Proc::SettingsEffectBlur::SOFTENING_SIGMA, std::numeric_limits<double>::max());
    }),
    Reflection::ReflectionBuilder<Proc::SettingsEffectBlur>()
        .Add("Algorithm", &Proc::SettingsEffectBlur::Algorithm)
        .Add("Steps", &Proc::SettingsEffectBlur::Steps)
        .Add("SigmaX", &Proc::SettingsEffectBlur::SigmaX)
        .Add("SigmaY", &Proc::SettingsEffectBlur::SigmaY)
        .Add("ChromaSteps", &Proc::SettingsEffectBlur::ChromaSteps)
        .Add("ChromaSigmaX", &Proc::SettingsEffectBlur::ChromaSigmaX)
        .Add("ChromaSigmaY", &Proc::SettingsEffectBlur::ChromaSigmaY)
        .Build());

}  // namespace

BlurSettings::BlurSettings() = default;

BlurSettings::BlurSettings(const Proc::SettingsEffectBlur& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

BlurSettings::~BlurSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
