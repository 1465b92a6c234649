#include <EditCore/Effects/BlurSettings.h>

namespace Zelbor {
namespace DovizIded {

BlurSettings::BlurSettings() = default;

BlurSettings::BlurSettings(const Proc::SettingsEffectBlur& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

BlurSettings::~BlurSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
