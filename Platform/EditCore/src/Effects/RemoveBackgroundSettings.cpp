#include <EditCore/Effects/RemoveBackgroundSettings.h>

namespace Zelbor {
namespace DovizIded {

RemoveBackgroundSettings::RemoveBackgroundSettings() = default;

RemoveBackgroundSettings::RemoveBackgroundSettings(const Proc::SettingsEffectRemoveBackground& settings)
    : EffectSettingsTwoInputReflection(settings)
{
}

RemoveBackgroundSettings::~RemoveBackgroundSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
