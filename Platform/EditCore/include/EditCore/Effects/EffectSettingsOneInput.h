#pragma once

#include <EditCore/Effects/EffectSettingsImpl.h>

namespace Zelbor {
namespace DovizIded {

// The effect-settings object of an effect that takes the current image as its one input.
template <class P, class F>
class EDITCORE_EXPORT EffectSettingsOneInput : public EffectSettingsImpl<P, F>
{
public:
    using EffectSettingsImpl<P, F>::EffectSettingsImpl;
    ~EffectSettingsOneInput() override = default;
};

}  // namespace DovizIded
}  // namespace Zelbor
