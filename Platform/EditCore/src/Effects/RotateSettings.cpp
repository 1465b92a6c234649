/*
 * Makes the rotation settings available by field name and lets two rotations be merged into one.
 * The declaration object is built during static initialization and pairs five field names with
 * members of the Proc struct. IsAdditive tells a caller that merging is possible, and Add then
 * folds another rotation into this one.
 */
#include <EditCore/Effects/RotateSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<RotateSettings> ROTATE_SETTINGS_DECLARED(
    EffectTraits{false, true}, Reflection::ReflectionBuilder<Proc::SettingsEffectRotate>()
                                   .Add("Angle", &Proc::SettingsEffectRotate::Angle)
                                   .Add("Method", &Proc::SettingsEffectRotate::Method)
                                   .Add("Border", &Proc::SettingsEffectRotate::Border)
                                   .Add("AutoCrop", &Proc::SettingsEffectRotate::AutoCrop)
                                   .Add("FillColor", &Proc::SettingsEffectRotate::FillColor)
                                   .Build());

}  // namespace

RotateSettings::RotateSettings() = default;

RotateSettings::RotateSettings(const Proc::SettingsEffectRotate& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

RotateSettings::~RotateSettings() = default;

bool RotateSettings::IsAdditive() const
{
    return true;
}

void RotateSettings::Add(const RotateSettings& other)
{
    Proc::SettingsEffectRotate& s = GetSettings();
    // Only the angles are summed, without wrapping: 200 plus 200 gives 400. Method, Border,
    // AutoCrop and FillColor keep this object's values.
    s.Angle += other.GetSettings().Angle;
}

}  // namespace DovizIded
}  // namespace Zelbor
