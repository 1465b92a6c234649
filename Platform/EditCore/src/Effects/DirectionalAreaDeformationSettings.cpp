#include <EditCore/Effects/DirectionalAreaDeformationSettings.h>

namespace Zelbor {
namespace DovizIded {

DirectionalAreaDeformationSettings::DirectionalAreaDeformationSettings()
    : EffectSettingsOneInputReflection(Proc::SettingsEffectDirectionalAreaDeformation(0.0))
{
}

DirectionalAreaDeformationSettings::DirectionalAreaDeformationSettings(
    const Proc::SettingsEffectDirectionalAreaDeformation& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DirectionalAreaDeformationSettings::~DirectionalAreaDeformationSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
