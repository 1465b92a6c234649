#include <EditCore/Effects/FacePackageSettings.h>

namespace Zelbor {
namespace DovizIded {

FacePackageSettings::FacePackageSettings() = default;

FacePackageSettings::FacePackageSettings(const SettingsEffectFacePackage& settings)
    : EffectSettingsOneInput(settings)
{
}

FacePackageSettings::~FacePackageSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
