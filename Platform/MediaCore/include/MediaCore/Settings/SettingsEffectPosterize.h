#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the posterize effect: sorts the samples of Channel (-1: every plane of the frame) into
// ColorsNumber levels, spaced by Gamma (1: evenly). Each sample becomes its level's value, or with
// OutputIndices the level's index (0 to ColorsNumber - 1).
class MEDIACORE_EXPORT SettingsEffectPosterize : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectPosterize() = default;
    SettingsEffectPosterize(int colorsNumber, bool outputIndices, int channel, float gamma)
        : ColorsNumber(colorsNumber), OutputIndices(outputIndices), Channel(channel), Gamma(gamma)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    // Integers and the flag exact, Gamma near.
    bool operator==(const SettingsEffectPosterize& other) const
    {
        return ColorsNumber == other.ColorsNumber && OutputIndices == other.OutputIndices &&
               Channel == other.Channel && IsNear(Gamma, other.Gamma);
    }
    bool operator!=(const SettingsEffectPosterize& other) const { return !(*this == other); }

    int GetColorsNumber() const { return ColorsNumber; }
    void SetColorsNumber(int value) { ColorsNumber = value; }

    int ColorsNumber = 5;
    bool OutputIndices = false;
    int Channel = -1;
    float Gamma = 1.0f;
};

}  // namespace Proc
}  // namespace Zelbor
