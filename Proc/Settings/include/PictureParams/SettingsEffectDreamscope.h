#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the Dreamscope style transfer: the style file as folder, name and suffix, and two values.
// Equality: the full paths, then Value1 and Value2 exact.
class PICTUREPARAMS_EXPORT SettingsEffectDreamscope : public Settings
{
public:
    static const std::string CLASS_ID;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDreamscope& other) const;
    bool operator!=(const SettingsEffectDreamscope& other) const { return !(*this == other); }

    // Directory, "/", FileName and Suffix.
    std::string GetFullPath() const;

    std::string Directory;
    std::string FileName;
    std::string Suffix;
    int Value1 = 0;
    int Value2 = 0;
};

}  // namespace Proc
}  // namespace Zelbor
