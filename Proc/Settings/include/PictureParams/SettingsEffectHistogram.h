#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the histogram picture: picture size, extra height, spline knots, mode and
// channel mask. Equality: all six exact.
class PICTUREPARAMS_EXPORT SettingsEffectHistogram : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectHistogram() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectHistogram& other) const
    {
        return Width == other.Width && Height == other.Height && ExtraHeight == other.ExtraHeight &&
               SplineKnots == other.SplineKnots && Mode == other.Mode && Mask == other.Mask;
    }
    bool operator!=(const SettingsEffectHistogram& other) const { return !(*this == other); }

    int Width = 256;
    int Height = 50;
    int ExtraHeight = 12;
    int SplineKnots = -1;
    int Mode = 2;
    std::uint64_t Mask = ~std::uint64_t(0);
};

}  // namespace Proc
}  // namespace Zelbor
