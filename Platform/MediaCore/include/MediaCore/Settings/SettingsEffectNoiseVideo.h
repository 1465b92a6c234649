#pragma once

#include <MediaCore/Settings/Settings.h>

#include <cstdint>

namespace Zelbor {
namespace Proc {

// Settings of the noise effect: Strength 0 to 100, Method 0 for uniform and 1 for Gaussian noise, and
// the seed of the generator (equal settings give equal noise).
class MEDIACORE_EXPORT SettingsEffectNoiseVideo : public Settings
{
public:
    static const std::string CLASS_ID;

    static constexpr int METHOD_UNIFORM = 0;
    static constexpr int METHOD_GAUSSIAN = 1;

    SettingsEffectNoiseVideo() = default;
    SettingsEffectNoiseVideo(int strength, int method, std::uint32_t seed = 0)
        : Strength(strength), Method(method), Seed(seed)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectNoiseVideo& other) const
    {
        return Strength == other.Strength && Method == other.Method && Seed == other.Seed;
    }
    bool operator!=(const SettingsEffectNoiseVideo& other) const { return !(*this == other); }

    bool IsEmpty() const { return Strength == 0; }

    int Strength = 0;
    int Method = METHOD_UNIFORM;
    std::uint32_t Seed = 0;
};

}  // namespace Proc
}  // namespace Zelbor
