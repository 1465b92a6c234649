#include <EditCore/Effects/FaceDetectionSettings.h>

namespace Zelbor {
namespace DovizIded {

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
