#pragma once

#include <FormatInfo/FormatInfoExport.h>

#include <string>

namespace Zelbor {
namespace RudidUtil {

// The values of the TIFF encoding settings: the compression, one of
// Settings::SaveOptions::Tiff::VAL_COMPRESSION_ALGORITHM_*.
class FORMATINFO_EXPORT TiffFormatSettingsBase
{
public:
    // PackBits.
    TiffFormatSettingsBase();
    explicit TiffFormatSettingsBase(std::string compressionAlgorithm);
    virtual ~TiffFormatSettingsBase();

    // Kept as given, also when it names no known compression.
    const std::string& GetCompressionAlgorithm() const { return m_compressionAlgorithm; }
    void SetCompressionAlgorithm(const std::string& compressionAlgorithm)
    {
        m_compressionAlgorithm = compressionAlgorithm;
    }

private:
    std::string m_compressionAlgorithm;
};

}  // namespace RudidUtil
}  // namespace Zelbor
