#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// The base of the neural effects' settings: where the model lives, either the folder of the
// downloaded model files (effects that pick their model file by name, GetModelPath) or one model file
// (the detectors of the neural library). Identifier "BASE_NEURAL"; no effect is registered under it.
class PICTUREPARAMS_EXPORT BaseSettingsNeural : public Settings
{
public:
    static const std::string CLASS_ID;

    BaseSettingsNeural() = default;
    explicit BaseSettingsNeural(const std::string& path) : modelPath(path) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    // modelPath, "/", name and ".dat".
    std::string GetModelPath(const std::string& name) const;
    // A path is set.
    bool IsValid() const { return !modelPath.empty(); }

    // The paths equal byte for byte.
    bool operator==(const BaseSettingsNeural& other) const { return modelPath == other.modelPath; }
    bool operator!=(const BaseSettingsNeural& other) const { return !(*this == other); }

    std::string modelPath;
};

}  // namespace Proc
}  // namespace Zelbor
