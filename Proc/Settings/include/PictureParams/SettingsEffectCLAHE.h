#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of contrast-limited adaptive histogram equalisation, an effect of the processing runtime: the
// clip limit, set directly by the user (2.0 from the automatic enhancement, strength x 2.5 / 100 from the
// details effect). Equality: near.
class PICTUREPARAMS_EXPORT SettingsEffectCLAHE : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectCLAHE() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectCLAHE& other) const { return IsNear(ClipLimit, other.ClipLimit); }
    bool operator!=(const SettingsEffectCLAHE& other) const { return !(*this == other); }

    double ClipLimit = 0.0;
};

}  // namespace Proc
}  // namespace Zelbor
