#include <EditCore/Effects/DeepDenoiserSettings.h>

namespace Zelbor {
namespace DovizIded {

DeepDenoiserSettings::DeepDenoiserSettings() = default;

DeepDenoiserSettings::DeepDenoiserSettings(const Proc::SettingsEffectDeepDenoiser& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DeepDenoiserSettings::~DeepDenoiserSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
