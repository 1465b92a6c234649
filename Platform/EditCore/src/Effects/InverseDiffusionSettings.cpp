/*
 * Wraps the inverse-diffusion settings and tells the catalog how to adapt them to a scaled image.
 * ScaledCopy clones the settings and hands the clone to the function below, so the original keeps
 * its Edge.
 */
#include <EditCore/Effects/InverseDiffusionSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// The smoothing's standard deviation, Edge pixels (1 when Edge is not positive), scaled with the image.
const EffectDeclaration<InverseDiffusionSettings> INVERSE_DIFFUSION_SETTINGS_DECLARED(
    EffectTraits::Spatial([](Proc::Settings& settings, double factor) {
        // The cast holds because the catalog finds these traits by the class id of the very
        // settings it passes.
        auto& s = static_cast<Proc::SettingsEffectInverseDiffusion&>(settings);
        // The substitute 1 must be put in before scaling. At factor 0.5 an Edge of 4 becomes 2 and
        // an Edge of 0 becomes 0.5; a plain product would leave 0, which again means 1.
        s.Edge = (s.Edge > 0.0 ? s.Edge : 1.0) * factor;
    }),
    Reflection::ReflectionBuilder<Proc::SettingsEffectInverseDiffusion>()
        .Add("Algorithm", &Proc::SettingsEffectInverseDiffusion::Algorithm)
        .Add("Amplitude", &Proc::SettingsEffectInverseDiffusion::Amplitude)
        .Add("Edge", &Proc::SettingsEffectInverseDiffusion::Edge)
        .Add("Alpha", &Proc::SettingsEffectInverseDiffusion::Alpha)
        .Add("Sigma", &Proc::SettingsEffectInverseDiffusion::Sigma)
        .Build());

}  // namespace

InverseDiffusionSettings::InverseDiffusionSettings()
    : EffectSettingsOneInputReflection(Proc::SettingsEffectInverseDiffusion(0.0))
{
}

InverseDiffusionSettings::InverseDiffusionSettings(const Proc::SettingsEffectInverseDiffusion& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

InverseDiffusionSettings::~InverseDiffusionSettings() = default;

bool InverseDiffusionSettings::IsEmpty() const
{
    const Proc::SettingsEffectInverseDiffusion& s = GetSettings();
    // Amplitude alone decides; the other fields are ignored.
    return Proc::Settings::IsNear(0.0, s.Amplitude);
}

}  // namespace DovizIded
}  // namespace Zelbor
