/*
 * Keeps color balance settings comparable and copyable, and holds the hue within -180 to 180
 * degrees when it is set through SetHue.
 */
#include <MediaCore/Settings/SettingsEffectColorBalance.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectColorBalance::CLASS_ID = "EFFECT_COLOR_BALANCE";

bool SettingsEffectColorBalance::operator==(const SettingsEffectColorBalance& other) const
{
    return Brightness == other.Brightness && Contrast == other.Contrast && Saturation == other.Saturation &&
           Hue == other.Hue && Gamma == other.Gamma && GammaRed == other.GammaRed &&
           GammaGreen == other.GammaGreen && GammaBlue == other.GammaBlue && GammaWeight == other.GammaWeight;
}

void SettingsEffectColorBalance::SetHue(int value)
{
    // Without this case 180 would wrap to -180.
    if (value == 180) {
        Hue = value;
        return;
    }
    // In 64 bits, so that values near the int limits wrap without overflow.
    const long long shifted = static_cast<long long>(value) + 180;
    // The second % lifts the negative remainder of values below -180: 190 gives 370, 10 and then
    // -170, while -190 gives -10, 350 and then 170.
    Hue = static_cast<int>((shifted % 360 + 360) % 360 - 180);
}

const std::string& SettingsEffectColorBalance::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectColorBalance::Clone() const
{
    return new SettingsEffectColorBalance(*this);
}

bool SettingsEffectColorBalance::IsEqualTo(const Settings& other) const
{
    // Throws std::bad_cast for another settings class.
    return *this == dynamic_cast<const SettingsEffectColorBalance&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
