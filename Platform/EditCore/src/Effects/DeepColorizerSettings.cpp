#include <EditCore/Effects/DeepColorizerSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<DeepColorizerSettings> DEEP_COLORIZER_SETTINGS_DECLARED;

}  // namespace

DeepColorizerSettings::DeepColorizerSettings() = default;

DeepColorizerSettings::DeepColorizerSettings(const Proc::SettingsEffectDeepColorizer& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DeepColorizerSettings::~DeepColorizerSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
