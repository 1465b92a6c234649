#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the non-local-means denoise that treats luma and chroma apart: the filter strength of
// each (0 leaves that part alone). Equality: both near.
class PICTUREPARAMS_EXPORT SettingsEffectDenoiseChromaLuma : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDenoiseChromaLuma() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDenoiseChromaLuma& other) const
    {
        return IsNear(LumaStrength, other.LumaStrength) && IsNear(ChromaStrength, other.ChromaStrength);
    }
    bool operator!=(const SettingsEffectDenoiseChromaLuma& other) const { return !(*this == other); }

    double LumaStrength = 10.0;
    double ChromaStrength = 10.0;
};

}  // namespace Proc
}  // namespace Zelbor
