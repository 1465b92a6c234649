#include <EditCore/Effects/ColorspaceConverterSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<ColorspaceConverterSettings> COLORSPACE_CONVERTER_SETTINGS_DECLARED;

}  // namespace

ColorspaceConverterSettings::ColorspaceConverterSettings() = default;

ColorspaceConverterSettings::ColorspaceConverterSettings(const Proc::SettingsColorspaceConverter& settings)
    : EffectSettingsOneInput(settings)
{
}

ColorspaceConverterSettings::~ColorspaceConverterSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
