#pragma once

#include <PictureParams/BaseSettingsNeural.h>
#include <PictureParams/PictureParamsExport.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the neural colorizer: modelPath is the folder of the model files. Equality: the model paths.
class PICTUREPARAMS_EXPORT SettingsEffectDeepColorizer : public BaseSettingsNeural
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDeepColorizer() = default;
    explicit SettingsEffectDeepColorizer(const std::string& path) : BaseSettingsNeural(path) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDeepColorizer& other) const
    {
        return BaseSettingsNeural::operator==(other);
    }
    bool operator!=(const SettingsEffectDeepColorizer& other) const { return !(*this == other); }
};

}  // namespace Proc
}  // namespace Zelbor
