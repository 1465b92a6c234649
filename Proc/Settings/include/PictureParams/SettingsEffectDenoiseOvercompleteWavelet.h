#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the stationary (overcomplete) wavelet shrinkage denoise: the number of decomposition
// levels and the shrinkage strength of luma and chroma (0 leaves that part alone). Equality: Depth
// equal, strengths near.
class PICTUREPARAMS_EXPORT SettingsEffectDenoiseOvercompleteWavelet : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDenoiseOvercompleteWavelet() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDenoiseOvercompleteWavelet& other) const
    {
        return Depth == other.Depth && IsNear(LumaStrength, other.LumaStrength) &&
               IsNear(ChromaStrength, other.ChromaStrength);
    }
    bool operator!=(const SettingsEffectDenoiseOvercompleteWavelet& other) const { return !(*this == other); }

    int Depth = 4;
    double LumaStrength = 10.0;
    double ChromaStrength = 10.0;
};

}  // namespace Proc
}  // namespace Zelbor
