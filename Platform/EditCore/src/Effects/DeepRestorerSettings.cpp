#include <EditCore/Effects/DeepRestorerSettings.h>

namespace Zelbor {
namespace DovizIded {

DeepRestorerSettings::DeepRestorerSettings() = default;

DeepRestorerSettings::DeepRestorerSettings(const Proc::SettingsEffectDeepRestorer& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DeepRestorerSettings::~DeepRestorerSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
