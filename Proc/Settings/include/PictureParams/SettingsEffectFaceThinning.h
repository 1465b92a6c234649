#pragma once

#include <PictureParams/Face.h>
#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Point.h>
#include <MediaCore/Settings/Settings.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// Settings of the face slimming: the face outline and the amount. Equality: the outline point by point
// exact, then Amount near.
class PICTUREPARAMS_EXPORT SettingsEffectFaceThinning : public Settings
{
public:
    static const std::string CLASS_ID;

    explicit SettingsEffectFaceThinning(const Face::Outline& outline) : Outline(outline.points) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectFaceThinning& other) const;
    bool operator!=(const SettingsEffectFaceThinning& other) const { return !(*this == other); }

    std::vector<Geometry::Point<int>> Outline;
    double Amount = 0.0;
};

}  // namespace Proc
}  // namespace Zelbor
