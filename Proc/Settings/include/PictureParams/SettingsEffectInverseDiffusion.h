#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the inverse diffusion (sharpening), an effect of the processing runtime. Equality: Algorithm
// exact, Amplitude near; when Algorithm is not 0 also Edge, Alpha, Sigma near.
class PICTUREPARAMS_EXPORT SettingsEffectInverseDiffusion : public Settings
{
public:
    static const std::string CLASS_ID;

    // Algorithm 0 and the defaults of the other fields.
    explicit SettingsEffectInverseDiffusion(double amplitude) : Amplitude(amplitude) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    // IsEqualTo is deliberately the base default: it throws std::logic_error
    // "Not implemented comparison for settings CLASS_ID=" + CLASS_ID; operator== works.

    bool operator==(const SettingsEffectInverseDiffusion& other) const;
    bool operator!=(const SettingsEffectInverseDiffusion& other) const { return !(*this == other); }

    double GetAmplitude() const { return Amplitude; }
    void SetAmplitude(double value) { Amplitude = value; }

    int Algorithm = 0;
    double Amplitude;
    double Edge = 1.0;
    double Alpha = 0.0;
    double Sigma = 0.0;
};

}  // namespace Proc
}  // namespace Zelbor
