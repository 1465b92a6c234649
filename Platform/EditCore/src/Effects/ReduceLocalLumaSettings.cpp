/*
 * Wraps the settings of a luma reduction inside a rectangle, on the two-input base. The traits are
 * the defaults, so IsScalable answers false, and ScaledCopy would hand back the rectangle with its
 * numbers unchanged.
 */
#include <EditCore/Effects/ReduceLocalLumaSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<ReduceLocalLumaSettings> REDUCE_LOCAL_LUMA_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectReduceLocalLuma>()
        .Add("X", &Proc::SettingsEffectReduceLocalLuma::X)
        .Add("Y", &Proc::SettingsEffectReduceLocalLuma::Y)
        .Add("Width", &Proc::SettingsEffectReduceLocalLuma::Width)
        .Add("Height", &Proc::SettingsEffectReduceLocalLuma::Height)
        .Add("Amount", &Proc::SettingsEffectReduceLocalLuma::Amount)
        .Build());

}  // namespace

// Objects made by class id start with a rectangle of no size and amount 0, to be filled in by the
// caller or by a read.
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
