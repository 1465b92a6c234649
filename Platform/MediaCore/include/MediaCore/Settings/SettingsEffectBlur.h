#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the blur effect. The first group (Steps, SigmaX, SigmaY) blurs the colour planes of RGB
// frames and the luma and alpha planes of YUV frames; the second group blurs the chroma planes of YUV
// frames, and a second group of 0 steps takes the first. A SigmaY of 0 or less takes SigmaX.
//
// A Gaussian up to SOFTENING_SIGMA softens: masks, seams and planes are blurred as they are. A wider one
// on an RGB picture smooths surfaces: colours spread among like colours only, so skin or sky lose their
// grain and keep their mean colour while eyes, brows, lips, hair and outlines stay sharp; alpha is
// blurred plainly. Grey pictures, masks and YUV planes always get the plain Gaussian.
class MEDIACORE_EXPORT SettingsEffectBlur : public Settings
{
public:
    static const std::string CLASS_ID;

    static constexpr int ALGORITHM_BOX = 0;         // Steps box passes of radius Sigma (pixels, rounded)
    static constexpr int ALGORITHM_GAUSSIAN = 1;    // Gaussian of standard deviation Sigma, Steps times
    static constexpr double SOFTENING_SIGMA = 3.0;  // pixels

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
