#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the mid-equalizer, a two-input effect that moves the mid-tones of its first frame toward
// those of the second; Strength is how far, in percent (0 leaves the frame as it is).
class MEDIACORE_EXPORT SettingsEffectMidEqualizer : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectMidEqualizer() = default;
    explicit SettingsEffectMidEqualizer(int strength) : Strength(strength) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectMidEqualizer& other) const { return Strength == other.Strength; }
    bool operator!=(const SettingsEffectMidEqualizer& other) const { return !(*this == other); }

    int Strength = 0;
};

}  // namespace Proc
}  // namespace Zelbor
