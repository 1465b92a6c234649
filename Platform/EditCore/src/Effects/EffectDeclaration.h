#pragma once

#include "Effects/EffectCatalog.h"
#include "Reflection/ReflectionBuilder.h"

#include <EditCore/Effects/ReflectedEffectSettings.h>

#include <functional>
#include <utility>

namespace Zelbor {
namespace DovizIded {

// Declares an effect-settings wrapper with its traits and the reflection of its settings' fields in the
// catalog, as one static object beside the wrapper's definition:
//
//     const EffectDeclaration<VibranceSettings> VIBRANCE_SETTINGS_DECLARED(
//         EffectTraits{true, false},
//         Reflection::ReflectionBuilder<Proc::SettingsEffectVibrance>().Add("Strength", ...).Build());
template <class Wrapper>
class EffectDeclaration
{
public:
    using Settings = typename Wrapper::SettingsType;

    explicit EffectDeclaration(EffectTraits traits = EffectTraits(),
                               EffectCatalog::Reflection reflection = NoFields())
    {
        EffectCatalog::Declare(
            Settings::CLASS_ID, [] { return IEffectSettings::Ptr(new Wrapper()); }, traits,
            std::move(reflection));
    }

    explicit EffectDeclaration(EffectCatalog::Reflection reflection)
        : EffectDeclaration(EffectTraits(), std::move(reflection))
    {
    }

private:
    static EffectCatalog::Reflection NoFields() { return Reflection::ReflectionBuilder<Settings>().Build(); }
};

// Declares a settings class used without a wrapper of its own (a ReflectedEffectSettings over the value
// make gives, its default value unless told), with its reflection and traits.
template <class P>
void DeclareReflected(
    EffectCatalog::Reflection reflection, EffectTraits traits = EffectTraits(),
    std::function<P()> make = [] { return P(); })
{
    EffectCatalog::Declare(
        P::CLASS_ID,
        [make = std::move(make)] { return IEffectSettings::Ptr(new ReflectedEffectSettings<P>(make())); },
        traits, std::move(reflection));
}

}  // namespace DovizIded
}  // namespace Zelbor
