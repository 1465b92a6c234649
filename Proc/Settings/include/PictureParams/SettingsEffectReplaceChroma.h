#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the colour replacement. Equality: both colours, BlendOpacity, MaskLow, MaskHigh
// exact; OuterRadius, InnerRadius near; the three flags, SampleX, SampleY exact.
class PICTUREPARAMS_EXPORT SettingsEffectReplaceChroma : public Settings
{
public:
    static const std::string CLASS_ID;

    // Every other field takes its default.
    SettingsEffectReplaceChroma(const Proc::Color& replacementColor, const Proc::Color& keyColor)
        : ReplacementColor(replacementColor), KeyColor(keyColor)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectReplaceChroma& other) const;
    bool operator!=(const SettingsEffectReplaceChroma& other) const { return !(*this == other); }

    Proc::Color ReplacementColor;
    Proc::Color KeyColor;
    std::uint8_t BlendOpacity = 255;
    std::uint8_t MaskHigh = 255;
    std::uint8_t MaskLow = 0;
    double InnerRadius = 0.0;
    double OuterRadius = 1.0;
    bool UseColorDistance = true;
    bool KeepLuma = true;
    bool MatchBrightness = false;
    int SampleX = 0;
    int SampleY = 0;
};

}  // namespace Proc
}  // namespace Zelbor
