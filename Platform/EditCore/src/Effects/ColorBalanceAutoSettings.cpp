#include <EditCore/Effects/ColorBalanceAutoSettings.h>

namespace Zelbor {
namespace DovizIded {

ColorBalanceAutoSettings::ColorBalanceAutoSettings() = default;

ColorBalanceAutoSettings::ColorBalanceAutoSettings(const Proc::SettingsEffectColorBalanceAuto& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

ColorBalanceAutoSettings::~ColorBalanceAutoSettings() = default;

bool ColorBalanceAutoSettings::IsEmpty() const
{
    const Proc::SettingsEffectColorBalanceAuto& s = GetSettings();
    return !s.ChannelStretch && !s.LumaStretch && s.Exposure == 0;
}

}  // namespace DovizIded
}  // namespace Zelbor
