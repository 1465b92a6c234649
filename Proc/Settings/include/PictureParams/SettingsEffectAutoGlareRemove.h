#pragma once

#include <PictureParams/Face.h>
#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the automatic glare removal: the landmarks of one face. Equality: the faces.
class PICTUREPARAMS_EXPORT SettingsEffectAutoGlareRemove : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectAutoGlareRemove() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectAutoGlareRemove& other) const { return Face == other.Face; }
    bool operator!=(const SettingsEffectAutoGlareRemove& other) const { return !(*this == other); }

    Proc::Face Face;  // empty record, eye points (-1, -1)
};

}  // namespace Proc
}  // namespace Zelbor
