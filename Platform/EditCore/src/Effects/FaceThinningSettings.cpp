/*
 * Wraps the face-thinning settings and declares their fields with default traits, so the document
 * does not split the effect into bands. Amount can also go by Strength, the alias that follows it
 * in the chain.
 */
#include <EditCore/Effects/FaceThinningSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<FaceThinningSettings> FACE_THINNING_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectFaceThinning>()
        .Add("Outline", &Proc::SettingsEffectFaceThinning::Outline)
        .Add("Amount", &Proc::SettingsEffectFaceThinning::Amount)
        .Alias("Strength")
        .Build());

}  // namespace

// Supplies a default outline, since the catalog's creator passes no arguments.
FaceThinningSettings::FaceThinningSettings()
    : EffectSettingsOneInput(Proc::SettingsEffectFaceThinning(Proc::Face::Outline()))
{
}

FaceThinningSettings::FaceThinningSettings(const Proc::SettingsEffectFaceThinning& settings)
    : EffectSettingsOneInput(settings)
{
}

FaceThinningSettings::~FaceThinningSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
