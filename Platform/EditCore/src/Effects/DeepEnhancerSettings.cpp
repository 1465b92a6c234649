#include <EditCore/Effects/DeepEnhancerSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<DeepEnhancerSettings> DEEP_ENHANCER_SETTINGS_DECLARED;

}  // namespace

DeepEnhancerSettings::DeepEnhancerSettings() = default;

DeepEnhancerSettings::DeepEnhancerSettings(const Proc::SettingsEffectDeepEnhancer& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DeepEnhancerSettings::~DeepEnhancerSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
