#include <EditCore/Effects/DeepEnhancerSettings.h>

namespace Zelbor {
namespace DovizIded {

DeepEnhancerSettings::DeepEnhancerSettings() = default;

DeepEnhancerSettings::DeepEnhancerSettings(const Proc::SettingsEffectDeepEnhancer& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DeepEnhancerSettings::~DeepEnhancerSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
