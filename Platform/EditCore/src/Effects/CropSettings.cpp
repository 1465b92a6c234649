/*
 * Declares the crop effect with its rectangle as reflected fields, and defines its settings class
 * on the plain one-input base.
 */
#include <EditCore/Effects/CropSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

// The two trait flags are the reverse of those the colour balance passes: false, true here against
// true, false there.
const EffectDeclaration<CropSettings> CROP_SETTINGS_DECLARED(
    EffectTraits{false, true}, Reflection::ReflectionBuilder<Proc::SettingsEffectCrop>()
                                   .Add("X", &Proc::SettingsEffectCrop::X)
                                   .Add("Y", &Proc::SettingsEffectCrop::Y)
                                   .Add("Width", &Proc::SettingsEffectCrop::Width)
                                   .Add("Height", &Proc::SettingsEffectCrop::Height)
                                   .Build());

}  // namespace

CropSettings::CropSettings() = default;

CropSettings::CropSettings(const Proc::SettingsEffectCrop& settings) : EffectSettingsOneInput(settings) {}

CropSettings::~CropSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
