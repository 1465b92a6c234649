/*
 * Carries one integer through the Settings interface: the identifier, copying and base-typed
 * comparison are virtual, while the inline operators compare two objects of this type directly.
 */
#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the details enhancement, identifier "EFFECT_DETAILS". Equality: exact.
class PICTUREPARAMS_EXPORT SettingsEffectDetailsEnhance : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDetailsEnhance() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDetailsEnhance& other) const { return Strength == other.Strength; }
    bool operator!=(const SettingsEffectDetailsEnhance& other) const { return !(*this == other); }

    int GetStrength() const { return Strength; }
    void SetStrength(int value) { Strength = value; }

    // Neither SetStrength nor a direct write checks a range, so any int, negative ones included,
    // is kept as given.
    int Strength = 0;
};

}  // namespace Proc
}  // namespace Zelbor
