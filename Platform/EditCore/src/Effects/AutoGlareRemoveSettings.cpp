#include <EditCore/Effects/AutoGlareRemoveSettings.h>

namespace Zelbor {
namespace DovizIded {

AutoGlareRemoveSettings::AutoGlareRemoveSettings() = default;

AutoGlareRemoveSettings::AutoGlareRemoveSettings(const Proc::SettingsEffectAutoGlareRemove& settings)
    : EffectSettingsImpl(settings)
{
}

AutoGlareRemoveSettings::~AutoGlareRemoveSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
