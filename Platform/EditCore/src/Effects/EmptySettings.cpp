#include <EditCore/Effects/EmptySettings.h>

namespace Zelbor {
namespace DovizIded {

EmptySettings::EmptySettings() = default;

EmptySettings::EmptySettings(const Proc::SettingsEffectEmpty& settings) : EffectSettingsOneInput(settings) {}

EmptySettings::~EmptySettings() = default;

bool EmptySettings::IsEmpty() const
{
    return false;
}

}  // namespace DovizIded
}  // namespace Zelbor
