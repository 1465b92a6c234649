#include <EditCore/Effects/FacePackageSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<FacePackageSettings> FACE_PACKAGE_SETTINGS_DECLARED;

}  // namespace

FacePackageSettings::FacePackageSettings() = default;

FacePackageSettings::FacePackageSettings(const SettingsEffectFacePackage& settings)
    : EffectSettingsOneInput(settings)
{
}

FacePackageSettings::~FacePackageSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
