#pragma once

#include <PictureParams/BaseSettingsEffectDeepNeuralProcessor.h>
#include <PictureParams/PictureParamsExport.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the tiled neural restorer: modelPath is the folder of the model files; the tiling is handed on
// to the fragmentor. Equality: the model paths only.
class PICTUREPARAMS_EXPORT SettingsEffectDeepRestorerEx : public BaseSettingsEffectDeepNeuralProcessor
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDeepRestorerEx() = default;
    explicit SettingsEffectDeepRestorerEx(const std::string& path) : BaseSettingsNeural(path) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDeepRestorerEx& other) const
    {
        return BaseSettingsNeural::operator==(other);
    }
    bool operator!=(const SettingsEffectDeepRestorerEx& other) const { return !(*this == other); }
};

}  // namespace Proc
}  // namespace Zelbor
