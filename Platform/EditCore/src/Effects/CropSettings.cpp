#include <EditCore/Effects/CropSettings.h>

namespace Zelbor {
namespace DovizIded {

CropSettings::CropSettings() = default;

CropSettings::CropSettings(const Proc::SettingsEffectCrop& settings) : EffectSettingsOneInput(settings) {}

CropSettings::~CropSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
