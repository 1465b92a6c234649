/*
 * Sets the compression algorithm shared by TIFF settings: the PackBits constant by default, or the
 * caller's text, which is taken over without checking it against known algorithms.
 */
#include <FormatInfo/Format/TiffFormatSettingsBase.h>

#include <FormatInfo/Settings/SettingsKeys.h>

#include <utility>

namespace Zelbor {
namespace RudidUtil {

TiffFormatSettingsBase::TiffFormatSettingsBase()
    : m_compressionAlgorithm(Settings::SaveOptions::Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS)
{
}

TiffFormatSettingsBase::TiffFormatSettingsBase(std::string compressionAlgorithm)
    : m_compressionAlgorithm(std::move(compressionAlgorithm))
{
}

TiffFormatSettingsBase::~TiffFormatSettingsBase() = default;

}  // namespace RudidUtil
}  // namespace Zelbor
