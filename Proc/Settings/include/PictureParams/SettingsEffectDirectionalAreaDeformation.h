#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <array>
#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the directional area deformation: the strength in percent, the stroke (Area: start x, start y,
// end x, end y) and the brush size (Option). Equality: Amount near, then the four Area ints and Option
// exact.
class PICTUREPARAMS_EXPORT SettingsEffectDirectionalAreaDeformation : public Settings
{
public:
    static const std::string CLASS_ID;

    explicit SettingsEffectDirectionalAreaDeformation(double amount) : Amount(amount) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    // IsEqualTo is deliberately the base default: it throws std::logic_error
    // "Not implemented comparison for settings CLASS_ID=" + CLASS_ID; operator== works.

    bool operator==(const SettingsEffectDirectionalAreaDeformation& other) const
    {
        return IsNear(Amount, other.Amount) && Area == other.Area && Option == other.Option;
    }
    bool operator!=(const SettingsEffectDirectionalAreaDeformation& other) const { return !(*this == other); }

    double Amount;
    std::array<int, 4> Area{{0, 0, 0, 0}};
    int Option = 0;
};

}  // namespace Proc
}  // namespace Zelbor
