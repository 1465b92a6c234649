#pragma once

#include <PictureParams/BaseSettingsNeural.h>
#include <PictureParams/PictureParamsExport.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the neural super-resolution: modelPath is the folder of the model files. Equality: the model
// paths.
class PICTUREPARAMS_EXPORT SettingsEffectDeepSuperResolutor : public BaseSettingsNeural
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDeepSuperResolutor() = default;
    explicit SettingsEffectDeepSuperResolutor(const std::string& path) : BaseSettingsNeural(path) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDeepSuperResolutor& other) const
    {
        return BaseSettingsNeural::operator==(other);
    }
    bool operator!=(const SettingsEffectDeepSuperResolutor& other) const { return !(*this == other); }
};

}  // namespace Proc
}  // namespace Zelbor
