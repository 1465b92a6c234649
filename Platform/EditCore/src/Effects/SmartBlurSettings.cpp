#include <EditCore/Effects/SmartBlurSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<SmartBlurSettings> SMART_BLUR_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectSmartBlur>()
        .Add("LumaRadius", &Proc::SettingsEffectSmartBlur::LumaRadius)
        .Add("ChromaRadius", &Proc::SettingsEffectSmartBlur::ChromaRadius)
        .Add("LumaBlur", &Proc::SettingsEffectSmartBlur::LumaBlur)
        .Add("ChromaBlur", &Proc::SettingsEffectSmartBlur::ChromaBlur)
        .Add("LumaSharpen", &Proc::SettingsEffectSmartBlur::LumaSharpen)
        .Add("ChromaSharpen", &Proc::SettingsEffectSmartBlur::ChromaSharpen)
        .Add("LumaThreshold", &Proc::SettingsEffectSmartBlur::LumaThreshold)
        .Add("ChromaThreshold", &Proc::SettingsEffectSmartBlur::ChromaThreshold)
        .Build());

}  // namespace

SmartBlurSettings::SmartBlurSettings() = default;

SmartBlurSettings::SmartBlurSettings(const Proc::SettingsEffectSmartBlur& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

SmartBlurSettings::~SmartBlurSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
