/*
 * Carries a colour and an integer strength as one settings value, which code holding only a
 * Settings reference can identify, clone and compare through the virtual overrides.
 */
#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the coloured glass effect. Equality: both exact.
class PICTUREPARAMS_EXPORT SettingsEffectColoredGlass : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectColoredGlass() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectColoredGlass& other) const
    {
        return Color == other.Color && Strength == other.Strength;
    }
    bool operator!=(const SettingsEffectColoredGlass& other) const { return !(*this == other); }

    // The member hides the type's name inside the class, so the type has to be written
    // Proc::Color.
    Proc::Color Color{0, 0, 0, 255};
    int Strength = 0;
};

}  // namespace Proc
}  // namespace Zelbor
