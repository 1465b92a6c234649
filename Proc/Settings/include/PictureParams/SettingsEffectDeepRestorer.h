#pragma once

#include <PictureParams/BaseSettingsNeural.h>
#include <PictureParams/PictureParamsExport.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the neural restorer: modelPath is the folder of the model files. Equality: the model paths.
class PICTUREPARAMS_EXPORT SettingsEffectDeepRestorer : public BaseSettingsNeural
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDeepRestorer() = default;
    explicit SettingsEffectDeepRestorer(const std::string& path) : BaseSettingsNeural(path) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDeepRestorer& other) const
    {
        return BaseSettingsNeural::operator==(other);
    }
    bool operator!=(const SettingsEffectDeepRestorer& other) const { return !(*this == other); }
};

}  // namespace Proc
}  // namespace Zelbor
