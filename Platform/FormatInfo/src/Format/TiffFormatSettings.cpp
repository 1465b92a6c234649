/*
 * Implements the TIFF save settings on top of TiffFormatSettingsBase, which takes the compression
 * algorithm that cloning and comparison use.
 */
#include <FormatInfo/Format/TiffFormatSettings.h>

namespace Zelbor {
namespace RudidUtil {

const std::string TiffFormatSettings::CLASS_ID = "TiffFormatSettings";

TiffFormatSettings::TiffFormatSettings() = default;

TiffFormatSettings::TiffFormatSettings(const std::string& compressionAlgorithm)
    : TiffFormatSettingsBase(compressionAlgorithm)
{
}

TiffFormatSettings::~TiffFormatSettings() = default;

const std::string& TiffFormatSettings::GetClassId() const
{
    return CLASS_ID;
}

// The clone is built from the algorithm text, so a value added to this class must be passed on
// here too.
SP<IFormatSettings> TiffFormatSettings::Clone() const
{
    return SP<IFormatSettings>(new TiffFormatSettings(GetCompressionAlgorithm()));
}

bool TiffFormatSettings::IsEqual(const IFormatSettings& other) const
{
    const auto* tiff = dynamic_cast<const TiffFormatSettings*>(&other);
    return tiff && tiff->GetCompressionAlgorithm() == GetCompressionAlgorithm();
}

// Algorithms are ordered as text, which gives a stable sort order and says nothing about
// compression strength.
bool TiffFormatSettings::IsLess(const IFormatSettings& other) const
{
    const auto* tiff = dynamic_cast<const TiffFormatSettings*>(&other);
    return tiff && GetCompressionAlgorithm() < tiff->GetCompressionAlgorithm();
}

}  // namespace RudidUtil
}  // namespace Zelbor
