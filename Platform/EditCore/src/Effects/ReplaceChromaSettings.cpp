#include <EditCore/Effects/ReplaceChromaSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// Not banded: its mask comes from a scaled copy of the whole frame and it samples one position of it.
const EffectDeclaration<ReplaceChromaSettings> REPLACE_CHROMA_SETTINGS_DECLARED(EffectTraits{false, false});

}  // namespace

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
