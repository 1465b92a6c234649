/*
 * Carries two plain integers, tint and temperature, through the common Settings interface; the
 * accessors and the public fields reach the same storage.
 */
#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the tint and temperature effect. Equality: both exact.
class PICTUREPARAMS_EXPORT SettingsEffectTintTemperature : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectTintTemperature() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    // Integers need no tolerance, so a difference of 1 in either value makes the settings unequal.
    bool operator==(const SettingsEffectTintTemperature& other) const
    {
        return Tint == other.Tint && Temperature == other.Temperature;
    }
    bool operator!=(const SettingsEffectTintTemperature& other) const { return !(*this == other); }

    int GetTint() const { return Tint; }
    // Stores any int as given, without clamping, just like writing the field directly.
    void SetTint(int value) { Tint = value; }
    int GetTemperature() const { return Temperature; }
    void SetTemperature(int value) { Temperature = value; }

    int Tint = 0;
    int Temperature = 0;
};

}  // namespace Proc
}  // namespace Zelbor
