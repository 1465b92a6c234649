#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the white balance, identifier "EFFECT_WHITE_BALANCE_RUDID": the colour that
// should become neutral. Equality: exact.
class PICTUREPARAMS_EXPORT SettingsEffectWhiteBalance : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectWhiteBalance() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectWhiteBalance& other) const { return Color == other.Color; }
    bool operator!=(const SettingsEffectWhiteBalance& other) const { return !(*this == other); }

    Proc::Color Color{0, 0, 0, 255};
};

}  // namespace Proc
}  // namespace Zelbor
