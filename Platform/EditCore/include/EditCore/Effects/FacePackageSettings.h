#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInput.h>

#include <EditCore/Effects/SettingsEffectFacePackage.h>

namespace Zelbor {
namespace DovizIded {

// An effect applied face by face, with the face the user works on.
class EDITCORE_EXPORT FacePackageSettings
    : public EffectSettingsOneInput<SettingsEffectFacePackage, FacePackageSettings>
{
public:
    FacePackageSettings();
    explicit FacePackageSettings(const SettingsEffectFacePackage& settings);
    ~FacePackageSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
