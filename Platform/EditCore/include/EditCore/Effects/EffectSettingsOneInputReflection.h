#pragma once

#include <EditCore/Effects/EffectSettingsOneInput.h>

namespace Zelbor {
namespace DovizIded {

// A one-input effect-settings object whose values are written under the field names of the reflection of
// P (as every EffectSettingsImpl of this library is); the layer names the wrappers the presets read.
template <class P, class F>
class EDITCORE_EXPORT EffectSettingsOneInputReflection : public EffectSettingsOneInput<P, F>
{
public:
    using EffectSettingsOneInput<P, F>::EffectSettingsOneInput;
    ~EffectSettingsOneInputReflection() override = default;
};

}  // namespace DovizIded
}  // namespace Zelbor
