/*
 * Wraps the eye-extending settings and declares their fields with default traits. The Strength
 * alias belongs to Amount, the field added just before it, so its place in the chain matters.
 */
#include <EditCore/Effects/EyeExtendingSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<EyeExtendingSettings> EYE_EXTENDING_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectEyeExtending>()
        .Add("Eyes", &Proc::SettingsEffectEyeExtending::Eyes)
        .Add("Amount", &Proc::SettingsEffectEyeExtending::Amount)
        .Alias("Strength")
        .Build());

}  // namespace

// The catalog's creator passes no arguments, so default eyes are supplied here.
EyeExtendingSettings::EyeExtendingSettings()
    : EffectSettingsImpl(Proc::SettingsEffectEyeExtending(Proc::Face::Eyes()))
{
}

EyeExtendingSettings::EyeExtendingSettings(const Proc::SettingsEffectEyeExtending& settings)
    : EffectSettingsImpl(settings)
{
}

EyeExtendingSettings::~EyeExtendingSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
