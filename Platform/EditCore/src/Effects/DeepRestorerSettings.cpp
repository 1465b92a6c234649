/*
 * Declares the deep restorer effect and defines its settings class on the one-input reflection
 * base.
 */
#include <EditCore/Effects/DeepRestorerSettings.h>

#include "Effects/EffectDeclaration.h"
#include "Reflection/NeuralFields.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// Neural returns a builder, so fields of this effect alone could be added before Build.
const EffectDeclaration<DeepRestorerSettings> DEEP_RESTORER_SETTINGS_DECLARED(
    Reflection::Neural<Proc::SettingsEffectDeepRestorer>().Build());

}  // namespace

DeepRestorerSettings::DeepRestorerSettings() = default;

DeepRestorerSettings::DeepRestorerSettings(const Proc::SettingsEffectDeepRestorer& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

DeepRestorerSettings::~DeepRestorerSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
