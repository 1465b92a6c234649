#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the transpose effect: Angle is the turn in quarter turns clockwise, 0 to 3.
class MEDIACORE_EXPORT SettingsEffectTranspose : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectTranspose() = default;
    explicit SettingsEffectTranspose(int angle) : Angle(angle) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectTranspose& other) const { return Angle == other.Angle; }
    bool operator!=(const SettingsEffectTranspose& other) const { return !(*this == other); }

    // A quarter turn more clockwise.
    void AddAngle90();
    // A quarter turn more anticlockwise.
    void SubAngle90();

    bool IsEmpty() const { return Angle % 4 == 0; }

    int Angle = 0;
};

}  // namespace Proc
}  // namespace Zelbor
