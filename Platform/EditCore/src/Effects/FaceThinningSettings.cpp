#include <EditCore/Effects/FaceThinningSettings.h>

namespace Zelbor {
namespace DovizIded {

FaceThinningSettings::FaceThinningSettings()
    : EffectSettingsOneInput(Proc::SettingsEffectFaceThinning(Proc::Face::Outline()))
{
}

FaceThinningSettings::FaceThinningSettings(const Proc::SettingsEffectFaceThinning& settings)
    : EffectSettingsOneInput(settings)
{
}

FaceThinningSettings::~FaceThinningSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
