#include <EditCore/Effects/SmartBlurSettings.h>

#include "Effects/EffectDeclaration.h"

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace DovizIded {

namespace {

// A radius in tenths of a pixel for the image scaled by factor; a radius that blurs keeps blurring.
int ScaledTenths(int radius, double factor)
{
    return radius > 0 ? std::max(1, static_cast<int>(std::lround(radius * factor))) : radius;
}

const EffectDeclaration<SmartBlurSettings> SMART_BLUR_SETTINGS_DECLARED(
    EffectTraits::Spatial([](Proc::Settings& settings, double factor) {
        auto& s = static_cast<Proc::SettingsEffectSmartBlur&>(settings);
        s.LumaRadius = ScaledTenths(s.LumaRadius, factor);
        s.ChromaRadius = ScaledTenths(s.ChromaRadius, factor);
    }),
    Reflection::ReflectionBuilder<Proc::SettingsEffectSmartBlur>()
        .Add("LumaRadius", &Proc::SettingsEffectSmartBlur::LumaRadius)
        .Add("ChromaRadius", &Proc::SettingsEffectSmartBlur::ChromaRadius)
        .Add("LumaBlur", &Proc::SettingsEffectSmartBlur::LumaBlur)
        .Add("ChromaBlur", &Proc::SettingsEffectSmartBlur::ChromaBlur)
        .Add("LumaSharpen", &Proc::SettingsEffectSmartBlur::LumaSharpen)
        .Add("ChromaSharpen", &Proc::SettingsEffectSmartBlur::ChromaSharpen)
        // The noise-reduction presets spell the sharpen amounts so; they are read into the same fields.
        .Add("LUMA_SHARPEN", &Proc::SettingsEffectSmartBlur::LumaSharpen)
        .Add("CHROMA_SHARPEN", &Proc::SettingsEffectSmartBlur::ChromaSharpen)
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
