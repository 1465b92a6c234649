/*
 * Wraps the inpaint settings on the two-input base and declares Value and Mode as their reflected
 * fields. With default traits the effect is not per-pixel, so it is not run in bands.
 */
#include <EditCore/Effects/InpaintSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<InpaintSettings> INPAINT_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectInpaint>()
        .Add("Value", &Proc::SettingsEffectInpaint::Value)
        .Add("Mode", &Proc::SettingsEffectInpaint::Mode)
        .Build());

}  // namespace

InpaintSettings::InpaintSettings() = default;

InpaintSettings::InpaintSettings(const Proc::SettingsEffectInpaint& settings)
    : EffectSettingsTwoInput(settings)
{
}

InpaintSettings::~InpaintSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
