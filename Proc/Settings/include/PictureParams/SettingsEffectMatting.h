#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the matting: no fields, so any two are equal.
class PICTUREPARAMS_EXPORT SettingsEffectMatting : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectMatting() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectMatting& other) const { return true; }
    bool operator!=(const SettingsEffectMatting& other) const { return !(*this == other); }
};

}  // namespace Proc
}  // namespace Zelbor
