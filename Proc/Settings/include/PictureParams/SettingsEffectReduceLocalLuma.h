#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the local luma reduction: an area and an amount. Equality: the four ints exact,
// then Amount near.
class PICTUREPARAMS_EXPORT SettingsEffectReduceLocalLuma : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectReduceLocalLuma(int x, int y, int width, int height, double amount)
        : X(x), Y(y), Width(width), Height(height), Amount(amount)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectReduceLocalLuma& other) const
    {
        return X == other.X && Y == other.Y && Width == other.Width && Height == other.Height &&
               IsNear(Amount, other.Amount);
    }
    bool operator!=(const SettingsEffectReduceLocalLuma& other) const { return !(*this == other); }

    int X;
    int Y;
    int Width;
    int Height;
    double Amount;
};

}  // namespace Proc
}  // namespace Zelbor
