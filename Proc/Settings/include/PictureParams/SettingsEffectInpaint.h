#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the inpainting. Equality: Value strictly near (|a - b| < 1e-5), then Mode exact.
class PICTUREPARAMS_EXPORT SettingsEffectInpaint : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectInpaint() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectInpaint& other) const;
    bool operator!=(const SettingsEffectInpaint& other) const { return !(*this == other); }

    double Value = 0.0;
    int Mode = 11;
};

}  // namespace Proc
}  // namespace Zelbor
