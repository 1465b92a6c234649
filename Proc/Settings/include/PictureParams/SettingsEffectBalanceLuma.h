/*
 * Holds four plain values for a luma balance as a Settings object, so that it can be cloned and
 * compared through the base interface. The fields are public and the accessors only read or write
 * them, so no range is enforced here.
 */
#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the luma balance: shadows, highlights and exposure sliders and automatic
// contrast. Equality: all exact.
class PICTUREPARAMS_EXPORT SettingsEffectBalanceLuma : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectBalanceLuma() = default;
    // The three integers are passed by position, so swapped arguments compile without complaint.
    SettingsEffectBalanceLuma(int shadows, int highlights, int exposure, bool autoContrast)
        : Shadows(shadows), Highlights(highlights), Exposure(exposure), AutoContrast(autoContrast)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    // A new field has to be added here too, or objects differing only in it would compare equal.
    bool operator==(const SettingsEffectBalanceLuma& other) const
    {
        return Shadows == other.Shadows && Highlights == other.Highlights && Exposure == other.Exposure &&
               AutoContrast == other.AutoContrast;
    }
    bool operator!=(const SettingsEffectBalanceLuma& other) const { return !(*this == other); }

    int GetShadows() const { return Shadows; }
    void SetShadows(int value) { Shadows = value; }
    int GetHighlights() const { return Highlights; }
    void SetHighlights(int value) { Highlights = value; }

    int Shadows = 0;
    int Highlights = 0;
    int Exposure = 0;
    bool AutoContrast = false;
};

}  // namespace Proc
}  // namespace Zelbor
