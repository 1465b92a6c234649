/*
 * Declares the colour space conversion with its reflected fields and defines its settings class.
 * The class sits on EffectSettingsOneInput, not on the reflection variant of that base.
 */
#include <EditCore/Effects/ColorspaceConverterSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// The field list is spelled out by hand, so a field added to the processing settings stays out of
// the reflection until it gets its own Add here.
const EffectDeclaration<ColorspaceConverterSettings> COLORSPACE_CONVERTER_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsColorspaceConverter>()
        .Add("Formats", &Proc::SettingsColorspaceConverter::Formats)
        .Add("PadColor", &Proc::SettingsColorspaceConverter::PadColor)
        .Add("PickNearest", &Proc::SettingsColorspaceConverter::PickNearest)
        .Add("FullRange", &Proc::SettingsColorspaceConverter::FullRange)
        .Add("Dither", &Proc::SettingsColorspaceConverter::Dither)
        .Build());

}  // namespace

ColorspaceConverterSettings::ColorspaceConverterSettings() = default;

ColorspaceConverterSettings::ColorspaceConverterSettings(const Proc::SettingsColorspaceConverter& settings)
    : EffectSettingsOneInput(settings)
{
}

ColorspaceConverterSettings::~ColorspaceConverterSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
