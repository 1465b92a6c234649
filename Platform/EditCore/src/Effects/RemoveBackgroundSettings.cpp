#include <EditCore/Effects/RemoveBackgroundSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<RemoveBackgroundSettings> REMOVE_BACKGROUND_SETTINGS_DECLARED;

}  // namespace

RemoveBackgroundSettings::RemoveBackgroundSettings() = default;

RemoveBackgroundSettings::RemoveBackgroundSettings(const Proc::SettingsEffectRemoveBackground& settings)
    : EffectSettingsTwoInputReflection(settings)
{
}

RemoveBackgroundSettings::~RemoveBackgroundSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
