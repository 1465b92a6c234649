/*
 * Ties RemoveBackgroundSettings to the keys of SettingsEffectRemoveBackground and defines its
 * constructors and destructor. The tie is a namespace-scope object whose constructor receives the
 * built description during static initialisation. Settings given by a caller are passed on to the
 * two-input reflection base.
 */
#include <EditCore/Effects/RemoveBackgroundSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// No traits are passed, so this uses the form of EffectDeclaration that takes the description
// alone.
const EffectDeclaration<RemoveBackgroundSettings> REMOVE_BACKGROUND_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectRemoveBackground>()
        .Add("Value1", &Proc::SettingsEffectRemoveBackground::Value1)
        .Add("Value2", &Proc::SettingsEffectRemoveBackground::Value2)
        .Add("Value3", &Proc::SettingsEffectRemoveBackground::Value3)
        .Add("PositionX", &Proc::SettingsEffectRemoveBackground::PositionX)
        .Add("PositionY", &Proc::SettingsEffectRemoveBackground::PositionY)
        .Add("ScaleX", &Proc::SettingsEffectRemoveBackground::ScaleX)
        .Add("ScaleY", &Proc::SettingsEffectRemoveBackground::ScaleY)
        .Build());

}  // namespace

RemoveBackgroundSettings::RemoveBackgroundSettings() = default;

RemoveBackgroundSettings::RemoveBackgroundSettings(const Proc::SettingsEffectRemoveBackground& settings)
    : EffectSettingsTwoInputReflection(settings)
{
}

RemoveBackgroundSettings::~RemoveBackgroundSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
