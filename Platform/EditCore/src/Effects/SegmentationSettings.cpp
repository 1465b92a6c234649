/*
 * Makes the segmentation settings available by field name and builds the settings object on the
 * base for effects with two inputs. The declaration object is set up during static initialization;
 * the class itself defines only construction and destruction here.
 */
#include <EditCore/Effects/SegmentationSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// No EffectTraits argument is passed here, so the declaration relies on the constructor that takes
// the reflection alone.
const EffectDeclaration<SegmentationSettings> SEGMENTATION_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectSegmentation>()
        .Add("Mode", &Proc::SettingsEffectSegmentation::Mode)
        .Add("Value1", &Proc::SettingsEffectSegmentation::Value1)
        .Add("Value2", &Proc::SettingsEffectSegmentation::Value2)
        .Add("Value3", &Proc::SettingsEffectSegmentation::Value3)
        .Add("MorphologySize", &Proc::SettingsEffectSegmentation::MorphologySize)
        .Add("Flag1", &Proc::SettingsEffectSegmentation::Flag1)
        .Add("Flag2", &Proc::SettingsEffectSegmentation::Flag2)
        .Add("Parameter", &Proc::SettingsEffectSegmentation::Parameter)
        .Build());

}  // namespace

SegmentationSettings::SegmentationSettings() = default;

SegmentationSettings::SegmentationSettings(const Proc::SettingsEffectSegmentation& settings)
    : EffectSettingsTwoInputReflection(settings)
{
}

SegmentationSettings::~SegmentationSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
