#include <EditCore/Effects/ColorReduceSettings.h>

namespace Zelbor {
namespace DovizIded {

ColorReduceSettings::ColorReduceSettings() = default;

ColorReduceSettings::ColorReduceSettings(const Proc::SettingsEffectColorReduce& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

ColorReduceSettings::~ColorReduceSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
