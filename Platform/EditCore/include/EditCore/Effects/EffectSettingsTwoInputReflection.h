#pragma once

#include <EditCore/Effects/EffectSettingsTwoInput.h>

namespace Zelbor {
namespace DovizIded {

// A two-input effect-settings object whose values are written under the field names of the reflection of
// P (as every EffectSettingsImpl of this library is).
template <class P, class F>
class EDITCORE_EXPORT EffectSettingsTwoInputReflection : public EffectSettingsTwoInput<P, F>
{
public:
    using EffectSettingsTwoInput<P, F>::EffectSettingsTwoInput;
    ~EffectSettingsTwoInputReflection() override = default;
};

}  // namespace DovizIded
}  // namespace Zelbor
