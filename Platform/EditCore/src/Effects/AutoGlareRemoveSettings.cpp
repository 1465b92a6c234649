/*
 * Declares the glare removal effect with one reflected field, Face, and defines its settings
 * class. The class passes its settings to EffectSettingsImpl, not to the one-input base that the
 * neighbouring effects use.
 */
#include <EditCore/Effects/AutoGlareRemoveSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<AutoGlareRemoveSettings> AUTO_GLARE_REMOVE_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectAutoGlareRemove>()
        .Add("Face", &Proc::SettingsEffectAutoGlareRemove::Face)
        .Build());

}  // namespace

AutoGlareRemoveSettings::AutoGlareRemoveSettings() = default;

AutoGlareRemoveSettings::AutoGlareRemoveSettings(const Proc::SettingsEffectAutoGlareRemove& settings)
    : EffectSettingsImpl(settings)
{
}

AutoGlareRemoveSettings::~AutoGlareRemoveSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
