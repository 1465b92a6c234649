#pragma once

#include <PictureParams/BaseSettingsNeural.h>
#include <PictureParams/PictureParamsExport.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the neural horizon aligner: modelPath in, whether a horizon was found and the rotation applied
// out. Equality: the model paths only.
class PICTUREPARAMS_EXPORT SettingsEffectDeepAligner : public BaseSettingsNeural
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDeepAligner() = default;
    explicit SettingsEffectDeepAligner(const std::string& path) : BaseSettingsNeural(path) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDeepAligner& other) const
    {
        return BaseSettingsNeural::operator==(other);
    }
    bool operator!=(const SettingsEffectDeepAligner& other) const { return !(*this == other); }

    double Angle = 0.0;    // degrees
    bool Horizon = false;  // a horizon was found
};

}  // namespace Proc
}  // namespace Zelbor
