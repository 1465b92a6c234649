#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectFaceDetection.h>

namespace Zelbor {
namespace DovizIded {

// The detection of faces; the effect writes the faces it finds into the settings.
class EDITCORE_EXPORT FaceDetectionSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectFaceDetection, FaceDetectionSettings>
{
public:
    FaceDetectionSettings();
    explicit FaceDetectionSettings(const Proc::SettingsEffectFaceDetection& settings);
    ~FaceDetectionSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
