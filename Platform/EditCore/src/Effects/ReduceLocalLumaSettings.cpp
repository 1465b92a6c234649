#include <EditCore/Effects/ReduceLocalLumaSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<ReduceLocalLumaSettings> REDUCE_LOCAL_LUMA_SETTINGS_DECLARED;

}  // namespace

ReduceLocalLumaSettings::ReduceLocalLumaSettings()
    : EffectSettingsTwoInputReflection(Proc::SettingsEffectReduceLocalLuma(0, 0, 0, 0, 0.0))
{
}

ReduceLocalLumaSettings::ReduceLocalLumaSettings(const Proc::SettingsEffectReduceLocalLuma& settings)
    : EffectSettingsTwoInputReflection(settings)
{
}

ReduceLocalLumaSettings::~ReduceLocalLumaSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
