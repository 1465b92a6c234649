#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <cstdint>
#include <map>
#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the gradient map: colours keyed by position (0 to 255). Equality: the same (position, colour)
// pairs in position order.
class PICTUREPARAMS_EXPORT SettingsEffectGradient : public Settings
{
public:
    static const std::string CLASS_ID;

    using GradientMap = std::map<std::uint8_t, Proc::Color>;

    SettingsEffectGradient() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectGradient& other) const;
    bool operator!=(const SettingsEffectGradient& other) const { return !(*this == other); }

    GradientMap GRADIENTS;
};

}  // namespace Proc
}  // namespace Zelbor
