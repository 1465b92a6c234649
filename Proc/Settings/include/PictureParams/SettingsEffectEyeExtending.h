#pragma once

#include <PictureParams/Face.h>
#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the eye enlarging: the eyes of one face and the amount. Equality: both eyes' contours and
// points exact, then Amount near.
class PICTUREPARAMS_EXPORT SettingsEffectEyeExtending : public Settings
{
public:
    static const std::string CLASS_ID;

    explicit SettingsEffectEyeExtending(const Face::Eyes& eyes) : Eyes(eyes) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectEyeExtending& other) const;
    bool operator!=(const SettingsEffectEyeExtending& other) const { return !(*this == other); }

    Face::Eyes Eyes;
    double Amount = 0.0;
};

}  // namespace Proc
}  // namespace Zelbor
