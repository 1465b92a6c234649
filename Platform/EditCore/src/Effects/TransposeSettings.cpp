#include <EditCore/Effects/TransposeSettings.h>

namespace Zelbor {
namespace DovizIded {

TransposeSettings::TransposeSettings() = default;

TransposeSettings::TransposeSettings(const Proc::SettingsEffectTranspose& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

TransposeSettings::~TransposeSettings() = default;

bool TransposeSettings::IsAdditive() const
{
    return true;
}

void TransposeSettings::Add(const TransposeSettings& other)
{
    Proc::SettingsEffectTranspose& s = GetSettings();
    s.Angle = ((s.Angle + other.GetSettings().Angle) % 4 + 4) % 4;
}

}  // namespace DovizIded
}  // namespace Zelbor
