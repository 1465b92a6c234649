/*
 * Wraps the settings of a masked package of effects: two effect lists, a selection, a shape mask
 * and a level. It is declared with default traits, so the package is treated as neither per-pixel
 * nor scalable, whatever effects it holds. IsEmpty is decided by the effects alone.
 */
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>

#include "Effects/EffectDeclaration.h"

#include <algorithm>

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<EffectsPackageWithBrushSettings> EFFECTS_PACKAGE_WITH_BRUSH_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<SettingsEffectMaskBlender>()
        .Add("PreEffects", &SettingsEffectMaskBlender::PreEffects)
        .Add("Effects", &SettingsEffectMaskBlender::Effects)
        .Add("SelectionIndex", &SettingsEffectMaskBlender::SelectionIndex)
        .Add("ShapeMask", &SettingsEffectMaskBlender::ShapeMask)
        .Add("UseSelection", &SettingsEffectMaskBlender::UseSelection)
        .Add("Level", &SettingsEffectMaskBlender::Level)
        .Add("WholeImageWithoutSelection", &SettingsEffectMaskBlender::WholeImageWithoutSelection)
        .Add("StepMarker", &SettingsEffectMaskBlender::StepMarker)
        .Add("LevelWeighsSource", &SettingsEffectMaskBlender::LevelWeighsSource)
        .Build());

}  // namespace

EffectsPackageWithBrushSettings::EffectsPackageWithBrushSettings() = default;

EffectsPackageWithBrushSettings::EffectsPackageWithBrushSettings(const SettingsEffectMaskBlender& settings)
    : EffectSettingsOneInput(settings)
{
}

EffectsPackageWithBrushSettings::~EffectsPackageWithBrushSettings() = default;

bool EffectsPackageWithBrushSettings::IsEmpty() const
{
    // A null entry counts as an effect that does nothing. For a nested package the question goes
    // down into its own lists.
    const auto empty = [](const IEffectSettings::ConstPtr& effect) { return !effect || effect->IsEmpty(); };
    const SettingsEffectMaskBlender& s = GetSettings();
    // Both lists must be empty in this sense, and a list without elements is: {null} with {} gives
    // true, while one non-empty effect in either list gives false.
    return std::all_of(s.PreEffects.begin(), s.PreEffects.end(), empty) &&
           std::all_of(s.Effects.begin(), s.Effects.end(), empty);
}

}  // namespace DovizIded
}  // namespace Zelbor
