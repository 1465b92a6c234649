#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the colour balance. Brightness, Contrast and Saturation run from -100 to 100, Hue from
// -180 to 180 degrees; Gamma and the three channel gammas from -100 to 100 (0: unchanged), applied in
// the proportion GammaWeight percent. All 0 (GammaWeight aside) leaves a frame as it is.
class MEDIACORE_EXPORT SettingsEffectColorBalance : public Settings
{
public:
    static const std::string CLASS_ID;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectColorBalance& other) const;
    bool operator!=(const SettingsEffectColorBalance& other) const { return !(*this == other); }

    int GetBrightness() const { return Brightness; }
    void SetBrightness(int value) { Brightness = value; }
    int GetContrast() const { return Contrast; }
    void SetContrast(int value) { Contrast = value; }
    int GetHue() const { return Hue; }
    // Stores 180 as it is and wraps any other value into -180..179.
    void SetHue(int value);

    int Brightness = 0;
    int Contrast = 0;
    int Saturation = 0;
    int Hue = 0;
    int Gamma = 0;
    int GammaRed = 0;
    int GammaGreen = 0;
    int GammaBlue = 0;
    int GammaWeight = 100;
};

}  // namespace Proc
}  // namespace Zelbor
