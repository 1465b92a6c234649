#include <EditCore/Effects/ReduceLocalLumaSettings.h>

namespace Zelbor {
namespace DovizIded {

ReduceLocalLumaSettings::ReduceLocalLumaSettings()
    : EffectSettingsTwoInputReflection(Proc::SettingsEffectReduceLocalLuma(0, 0, 0, 0, 0.0))
{
}

ReduceLocalLumaSettings::ReduceLocalLumaSettings(const Proc::SettingsEffectReduceLocalLuma& settings)
    : EffectSettingsTwoInputReflection(settings)
{
}

ReduceLocalLumaSettings::~ReduceLocalLumaSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
