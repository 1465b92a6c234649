#include <EditCore/Effects/WhiteBalanceSettings.h>

namespace Zelbor {
namespace DovizIded {

WhiteBalanceSettings::WhiteBalanceSettings() = default;

WhiteBalanceSettings::WhiteBalanceSettings(const Proc::SettingsEffectWhiteBalance& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

WhiteBalanceSettings::~WhiteBalanceSettings() = default;

WhiteBalanceSettings::WhiteBalanceSettings(const Proc::Color& color)
{
    GetSettings().Color = color;
}

}  // namespace DovizIded
}  // namespace Zelbor
