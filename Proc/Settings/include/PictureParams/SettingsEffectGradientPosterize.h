/*
 * Wraps a single small count in the Settings interface, so that it can be identified, copied and
 * compared through the base type.
 */
#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the gradient posterize: the number of colours. Equality: exact.
class PICTUREPARAMS_EXPORT SettingsEffectGradientPosterize : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectGradientPosterize() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectGradientPosterize& other) const
    {
        return ColorsNumber == other.ColorsNumber;
    }
    bool operator!=(const SettingsEffectGradientPosterize& other) const { return !(*this == other); }

    // Eight bits hold 0 to 255, and a larger int assigned here wraps modulo 256 before any
    // comparison: 256 becomes 0 and 300 becomes 44.
    std::uint8_t ColorsNumber = 0;
};

}  // namespace Proc
}  // namespace Zelbor
