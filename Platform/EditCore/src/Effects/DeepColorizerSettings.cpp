#include <EditCore/Effects/DeepColorizerSettings.h>

namespace Zelbor {
namespace DovizIded {

DeepColorizerSettings::DeepColorizerSettings() = default;

DeepColorizerSettings::DeepColorizerSettings(const Proc::SettingsEffectDeepColorizer& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DeepColorizerSettings::~DeepColorizerSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
