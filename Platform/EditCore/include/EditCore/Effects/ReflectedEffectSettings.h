#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

namespace Zelbor {
namespace DovizIded {

// The effect-settings object of a settings class that has no wrapper of its own: what the factory makes
// for the effects the presets name (the tilt-shift, the vignette, the filters).
template <class P>
class EDITCORE_EXPORT ReflectedEffectSettings final
    : public EffectSettingsOneInputReflection<P, ReflectedEffectSettings<P>>
{
public:
    using EffectSettingsOneInputReflection<P, ReflectedEffectSettings<P>>::EffectSettingsOneInputReflection;
    ~ReflectedEffectSettings() override = default;
};

}  // namespace DovizIded
}  // namespace Zelbor
