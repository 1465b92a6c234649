#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the oil-paint effect: the brush radius in pixels (0: nothing to do) and the smoothing of
// the brush.
class MEDIACORE_EXPORT SettingsEffectOilPaint : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectOilPaint() = default;
    SettingsEffectOilPaint(int radius, float sigma) : Radius(radius), Sigma(sigma) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    // Radius exact, Sigma near.
    bool operator==(const SettingsEffectOilPaint& other) const
    {
        return Radius == other.Radius && IsNear(Sigma, other.Sigma);
    }
    bool operator!=(const SettingsEffectOilPaint& other) const { return !(*this == other); }

    bool IsEmpty() const { return Radius == 0; }

    int Radius = 6;
    float Sigma = 1.0f;
};

}  // namespace Proc
}  // namespace Zelbor
