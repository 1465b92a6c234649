#include <EditCore/Effects/EyeExtendingSettings.h>

namespace Zelbor {
namespace DovizIded {

EyeExtendingSettings::EyeExtendingSettings()
    : EffectSettingsImpl(Proc::SettingsEffectEyeExtending(Proc::Face::Eyes()))
{
}

EyeExtendingSettings::EyeExtendingSettings(const Proc::SettingsEffectEyeExtending& settings)
    : EffectSettingsImpl(settings)
{
}

EyeExtendingSettings::~EyeExtendingSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
