#include <EditCore/Effects/InpaintSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<InpaintSettings> INPAINT_SETTINGS_DECLARED;

}  // namespace

InpaintSettings::InpaintSettings() = default;

InpaintSettings::InpaintSettings(const Proc::SettingsEffectInpaint& settings)
    : EffectSettingsTwoInput(settings)
{
}

InpaintSettings::~InpaintSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
