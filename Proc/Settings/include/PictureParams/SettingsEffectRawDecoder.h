#pragma once

#include <PictureParams/PictureParamsExport.h>
#include <PictureParams/RawDecoderParameters.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the raw picture decoder: the file and the decoding parameters. Equality: Path, then
// Parameters.
class PICTUREPARAMS_EXPORT SettingsEffectRawDecoder : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectRawDecoder(const std::string& path, const RAW::RawDecoderParameters& parameters)
        : Path(path), Parameters(parameters)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    // IsEqualTo is deliberately the base default: it throws std::logic_error
    // "Not implemented comparison for settings CLASS_ID=" + CLASS_ID; operator== works.

    bool operator==(const SettingsEffectRawDecoder& other) const
    {
        return Path == other.Path && Parameters == other.Parameters;
    }
    bool operator!=(const SettingsEffectRawDecoder& other) const { return !(*this == other); }

    std::string Path;
    RAW::RawDecoderParameters Parameters;
};

}  // namespace Proc
}  // namespace Zelbor
