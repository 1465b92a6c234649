#include <EditCore/Effects/CropSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<CropSettings> CROP_SETTINGS_DECLARED(EffectTraits{false, true});

}  // namespace

CropSettings::CropSettings() = default;

CropSettings::CropSettings(const Proc::SettingsEffectCrop& settings) : EffectSettingsOneInput(settings) {}

CropSettings::~CropSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
