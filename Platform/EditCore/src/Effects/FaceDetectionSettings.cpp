#include <EditCore/Effects/FaceDetectionSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<FaceDetectionSettings> FACE_DETECTION_SETTINGS_DECLARED;

}  // namespace

FaceDetectionSettings::FaceDetectionSettings()
    : EffectSettingsOneInputReflection(Proc::SettingsEffectFaceDetection(std::string()))
{
}

FaceDetectionSettings::FaceDetectionSettings(const Proc::SettingsEffectFaceDetection& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

FaceDetectionSettings::~FaceDetectionSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
