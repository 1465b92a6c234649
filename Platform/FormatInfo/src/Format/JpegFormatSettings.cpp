/*
 * Implements the JPEG save settings, whose only compared and cloned value is the quality number;
 * the constructor stores it without a range check.
 */
#include <FormatInfo/Format/JpegFormatSettings.h>

namespace Zelbor {
namespace RudidUtil {

const std::string JpegFormatSettings::CLASS_ID = "JpegFormatSettings";

JpegFormatSettings::JpegFormatSettings(int quality) : m_quality(quality) {}

JpegFormatSettings::~JpegFormatSettings() = default;

const std::string& JpegFormatSettings::GetClassId() const
{
    return CLASS_ID;
}

SP<IFormatSettings> JpegFormatSettings::Clone() const
{
    return SP<IFormatSettings>(new JpegFormatSettings(m_quality));
}

bool JpegFormatSettings::IsEqual(const IFormatSettings& other) const
{
    // Settings of another class make the cast give null, so they compare as unequal.
    const auto* jpeg = dynamic_cast<const JpegFormatSettings*>(&other);
    return jpeg && jpeg->m_quality == m_quality;
}

// Strict ordering: 80 is less than 90, but 90 is not less than 90.
bool JpegFormatSettings::IsLess(const IFormatSettings& other) const
{
    const auto* jpeg = dynamic_cast<const JpegFormatSettings*>(&other);
    return jpeg && m_quality < jpeg->m_quality;
}

}  // namespace RudidUtil
}  // namespace Zelbor
