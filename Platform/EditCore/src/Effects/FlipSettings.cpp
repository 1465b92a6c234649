/*
 * Wraps the horizontal and vertical flip flags and lets two flips be merged into one. IsAdditive
 * overrides the base answer to announce that Add can do so.
 */
#include <EditCore/Effects/FlipSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<FlipSettings> FLIP_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectFlip>()
        .Add("Horizontal", &Proc::SettingsEffectFlip::Horizontal)
        .Add("Vertical", &Proc::SettingsEffectFlip::Vertical)
        .Build());

}  // namespace

FlipSettings::FlipSettings() = default;

FlipSettings::FlipSettings(const Proc::SettingsEffectFlip& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

FlipSettings::~FlipSettings() = default;

bool FlipSettings::IsAdditive() const
{
    return true;
}

void FlipSettings::Add(const FlipSettings& other)
{
    // Flipping twice along one axis restores the picture, so the flags combine by exclusive or:
    // true with true gives false, true with false gives true.
    Proc::SettingsEffectFlip& s = GetSettings();
    s.Horizontal = s.Horizontal != other.GetSettings().Horizontal;
    s.Vertical = s.Vertical != other.GetSettings().Vertical;
}

}  // namespace DovizIded
}  // namespace Zelbor
