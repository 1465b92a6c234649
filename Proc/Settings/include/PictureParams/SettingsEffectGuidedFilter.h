#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the guided filter, an effect of the processing runtime; members set directly by the user (the
// matting effect passes 10, -1 and 1e-5). Equality: Radius, Option exact, then Eps near.
class PICTUREPARAMS_EXPORT SettingsEffectGuidedFilter : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectGuidedFilter() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectGuidedFilter& other) const
    {
        return Radius == other.Radius && Option == other.Option && IsNear(Eps, other.Eps);
    }
    bool operator!=(const SettingsEffectGuidedFilter& other) const { return !(*this == other); }

    int Radius = 0;
    int Option = 0;
    double Eps = 0.0;
};

}  // namespace Proc
}  // namespace Zelbor
