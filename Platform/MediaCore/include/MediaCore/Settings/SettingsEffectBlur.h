#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the blur effect. The first group (Steps, SigmaX, SigmaY) blurs the colour planes of RGB
// frames and the luma and alpha planes of YUV frames; the second group blurs the chroma planes of YUV
// frames, and a second group of 0 steps takes the first. A SigmaY of 0 or less takes SigmaX.
class MEDIACORE_EXPORT SettingsEffectBlur : public Settings
{
public:
    static const std::string CLASS_ID;

    static constexpr int ALGORITHM_BOX = 0;       // Steps box passes of radius Sigma (pixels, rounded)
    static constexpr int ALGORITHM_GAUSSIAN = 1;  // Gaussian of standard deviation Sigma, Steps times

    SettingsEffectBlur() = default;
    explicit SettingsEffectBlur(int algorithm) : Algorithm(algorithm) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    // Integers exact, reals near.
    bool operator==(const SettingsEffectBlur& other) const;
    bool operator!=(const SettingsEffectBlur& other) const { return !(*this == other); }

    int Algorithm = ALGORITHM_GAUSSIAN;
    int Steps = 1;
    double SigmaX = 1.0;
    double SigmaY = 0.0;
    int ChromaSteps = 0;
    double ChromaSigmaX = 0.0;
    double ChromaSigmaY = 0.0;
};

}  // namespace Proc
}  // namespace Zelbor
