#pragma once

#include <EditCore/Effects/EffectSettingsImpl.h>

namespace Zelbor {
namespace DovizIded {

// The effect-settings object of an effect that takes the image and a mask.
template <class P, class F>
class EDITCORE_EXPORT EffectSettingsTwoInput : public EffectSettingsImpl<P, F>
{
public:
    using EffectSettingsImpl<P, F>::EffectSettingsImpl;
    ~EffectSettingsTwoInput() override = default;

    int GetInputType() const override { return IEffectSettings::TwoInputs; }
};

}  // namespace DovizIded
}  // namespace Zelbor
