#include <EditCore/Effects/SmartBlurSettings.h>

namespace Zelbor {
namespace DovizIded {

SmartBlurSettings::SmartBlurSettings() = default;

SmartBlurSettings::SmartBlurSettings(const Proc::SettingsEffectSmartBlur& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

SmartBlurSettings::~SmartBlurSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
