#include <EditCore/Effects/BlurSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<BlurSettings> BLUR_SETTINGS_DECLARED;

}  // namespace

BlurSettings::BlurSettings() = default;

BlurSettings::BlurSettings(const Proc::SettingsEffectBlur& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

BlurSettings::~BlurSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
