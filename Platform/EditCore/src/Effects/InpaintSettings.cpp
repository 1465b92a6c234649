#include <EditCore/Effects/InpaintSettings.h>

namespace Zelbor {
namespace DovizIded {

InpaintSettings::InpaintSettings() = default;

InpaintSettings::InpaintSettings(const Proc::SettingsEffectInpaint& settings)
    : EffectSettingsTwoInput(settings)
{
}

InpaintSettings::~InpaintSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
