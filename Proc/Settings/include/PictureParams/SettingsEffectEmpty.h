#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the pass-through effect: no fields, always empty, always equal to another of its kind.
class PICTUREPARAMS_EXPORT SettingsEffectEmpty : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectEmpty() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectEmpty&) const { return true; }
    bool operator!=(const SettingsEffectEmpty&) const { return false; }

    bool IsEmpty() const { return true; }
};

}  // namespace Proc
}  // namespace Zelbor
