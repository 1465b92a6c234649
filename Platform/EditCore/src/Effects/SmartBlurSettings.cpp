#include <EditCore/Effects/SmartBlurSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<SmartBlurSettings> SMART_BLUR_SETTINGS_DECLARED;

}  // namespace

SmartBlurSettings::SmartBlurSettings() = default;

SmartBlurSettings::SmartBlurSettings(const Proc::SettingsEffectSmartBlur& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

SmartBlurSettings::~SmartBlurSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
