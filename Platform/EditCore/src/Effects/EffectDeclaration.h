#pragma once

#include "Effects/EffectCatalog.h"

namespace Zelbor {
namespace DovizIded {

// Declares an effect-settings wrapper with its traits in the catalog, as one static object beside the
// wrapper's definition.
template <class Wrapper>
class EffectDeclaration
{
public:
    explicit EffectDeclaration(EffectTraits traits = EffectTraits())
    {
        EffectCatalog::Declare(
            Wrapper::SettingsType::CLASS_ID, [] { return IEffectSettings::Ptr(new Wrapper()); }, traits);
    }
};

}  // namespace DovizIded
}  // namespace Zelbor
