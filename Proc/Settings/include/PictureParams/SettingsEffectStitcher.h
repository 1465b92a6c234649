#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <array>
#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the tile stitcher: Geometry holds the four constructor arguments in order, Extra four more
// values (0 by default). Equality: all eight exact.
class PICTUREPARAMS_EXPORT SettingsEffectStitcher : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectStitcher(int geometry0, int geometry1, int geometry2, int geometry3)
        : Geometry{{geometry0, geometry1, geometry2, geometry3}}
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectStitcher& other) const
    {
        return Geometry == other.Geometry && Extra == other.Extra;
    }
    bool operator!=(const SettingsEffectStitcher& other) const { return !(*this == other); }

    std::array<int, 4> Geometry;
    std::array<int, 4> Extra{{0, 0, 0, 0}};
};

}  // namespace Proc
}  // namespace Zelbor
