#pragma once

#include <PictureParams/BaseSettingsNeural.h>
#include <PictureParams/PictureParamsExport.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the neural adjuster: modelPath in, the six corrections it predicts out (read back from the
// effect's settings). Equality: the model paths only.
class PICTUREPARAMS_EXPORT SettingsEffectDeepAdjuster : public BaseSettingsNeural
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDeepAdjuster() = default;
    explicit SettingsEffectDeepAdjuster(const std::string& path) : BaseSettingsNeural(path) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDeepAdjuster& other) const
    {
        return BaseSettingsNeural::operator==(other);
    }
    bool operator!=(const SettingsEffectDeepAdjuster& other) const { return !(*this == other); }

    std::int32_t Brightness = 0;
    std::int32_t Contrast = 0;
    std::int32_t Vibrance = 0;
    std::int32_t Exposure = 0;
    std::int32_t Shadows = 0;
    std::int32_t Highlights = 0;
};

}  // namespace Proc
}  // namespace Zelbor
