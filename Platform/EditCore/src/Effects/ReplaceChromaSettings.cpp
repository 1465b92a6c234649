#include <EditCore/Effects/ReplaceChromaSettings.h>

namespace Zelbor {
namespace DovizIded {

ReplaceChromaSettings::ReplaceChromaSettings()
    : EffectSettingsOneInputReflection(Proc::SettingsEffectReplaceChroma(Proc::Color(), Proc::Color()))
{
}

ReplaceChromaSettings::ReplaceChromaSettings(const Proc::SettingsEffectReplaceChroma& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

ReplaceChromaSettings::~ReplaceChromaSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
