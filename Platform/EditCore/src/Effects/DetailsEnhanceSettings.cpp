#include <EditCore/Effects/DetailsEnhanceSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// The equalisation works over a grid of tiles counted per image, its clip limit relative to a tile's
// area: the effect looks alike at every size, with the same settings.
const EffectDeclaration<DetailsEnhanceSettings> DETAILS_ENHANCE_SETTINGS_DECLARED(
    EffectTraits::Spatial([](Proc::Settings&, double) {}),
    Reflection::ReflectionBuilder<Proc::SettingsEffectDetailsEnhance>()
        .Add("Strength", &Proc::SettingsEffectDetailsEnhance::Strength)
        .Build());

}  // namespace

DetailsEnhanceSettings::DetailsEnhanceSettings() = default;

DetailsEnhanceSettings::DetailsEnhanceSettings(const Proc::SettingsEffectDetailsEnhance& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DetailsEnhanceSettings::~DetailsEnhanceSettings() = default;

bool DetailsEnhanceSettings::IsEmpty() const
{
    const Proc::SettingsEffectDetailsEnhance& s = GetSettings();
    return s.Strength == 0;
}

}  // namespace DovizIded
}  // namespace Zelbor
