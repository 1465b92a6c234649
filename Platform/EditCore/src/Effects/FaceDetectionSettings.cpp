/*
 * Wraps the face-detection settings and declares them with default traits. Faces is reflected next
 * to Parameter, so saved settings carry the faces as well as the parameter.
 */
#include <EditCore/Effects/FaceDetectionSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<FaceDetectionSettings> FACE_DETECTION_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<Proc::SettingsEffectFaceDetection>()
        .Add("Parameter", &Proc::SettingsEffectFaceDetection::Parameter)
        .Add("Faces", &Proc::SettingsEffectFaceDetection::Faces)
        .Build());

}  // namespace

// The catalog's creator passes no arguments, so the string the settings class takes is supplied
// here.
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
