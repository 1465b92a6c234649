/*
 * Makes the transpose settings available by field name and merges successive transposes into one,
 * with IsAdditive announcing that Add can be used.
 */
#include <EditCore/Effects/TransposeSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<TransposeSettings> TRANSPOSE_SETTINGS_DECLARED(
    EffectTraits{false, true}, Reflection::ReflectionBuilder<Proc::SettingsEffectTranspose>()
                                   .Add("Angle", &Proc::SettingsEffectTranspose::Angle)
                                   .Build());

}  // namespace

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
    // Angle counts steps modulo 4. The remainder of a negative number is negative in C++, so 4 is
    // added and the remainder taken again: 3 + 2 gives 1, and 0 + -1 gives 3.
    s.Angle = ((s.Angle + other.GetSettings().Angle) % 4 + 4) % 4;
}

}  // namespace DovizIded
}  // namespace Zelbor
