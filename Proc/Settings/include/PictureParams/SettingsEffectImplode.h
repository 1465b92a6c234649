#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the implode effect: the amount in percent and the mode (0 pinches, any other value bulges).
// The field Mode hides the enumeration's name inside the class: name the type as `enum
// SettingsEffectImplode::Mode` or SettingsEffectImplode::ModeType. Equality: Amount near, Mode exact.
class PICTUREPARAMS_EXPORT SettingsEffectImplode : public Settings
{
public:
    static const std::string CLASS_ID;

    enum Mode : int
    {
        MODE_PINCH = 0,
        MODE_BULGE = 1,
    };
    using ModeType = enum Mode;

    SettingsEffectImplode(double amount, ModeType mode) : Amount(amount), Mode(mode) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectImplode& other) const
    {
        return IsNear(Amount, other.Amount) && Mode == other.Mode;
    }
    bool operator!=(const SettingsEffectImplode& other) const { return !(*this == other); }

    double Amount;
    ModeType Mode;
};

}  // namespace Proc
}  // namespace Zelbor
