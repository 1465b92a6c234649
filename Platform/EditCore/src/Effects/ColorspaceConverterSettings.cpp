#include <EditCore/Effects/ColorspaceConverterSettings.h>

namespace Zelbor {
namespace DovizIded {

ColorspaceConverterSettings::ColorspaceConverterSettings() = default;

ColorspaceConverterSettings::ColorspaceConverterSettings(const Proc::SettingsColorspaceConverter& settings)
    : EffectSettingsOneInput(settings)
{
}

ColorspaceConverterSettings::~ColorspaceConverterSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
