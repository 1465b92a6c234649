#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the flip effect: Horizontal mirrors left to right, Vertical top to bottom.
class MEDIACORE_EXPORT SettingsEffectFlip : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectFlip() = default;
    SettingsEffectFlip(bool horizontal, bool vertical) : Horizontal(horizontal), Vertical(vertical) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectFlip& other) const
    {
        return Horizontal == other.Horizontal && Vertical == other.Vertical;
    }
    bool operator!=(const SettingsEffectFlip& other) const { return !(*this == other); }

    bool IsEmpty() const { return !Horizontal && !Vertical; }

    bool Horizontal = false;
    bool Vertical = false;
};

}  // namespace Proc
}  // namespace Zelbor
