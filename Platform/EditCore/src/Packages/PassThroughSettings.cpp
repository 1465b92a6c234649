/*
 * Carries an image resolution alongside the edit settings and writes it into image metadata as
 * Exif tags. The number is kept as a double and becomes a fraction only in FillMetadataSettings;
 * Serialize stores the double itself.
 */
#include <EditCore/Packages/PassThroughSettings.h>

#include <MediaCore/Settings/Settings.h>

#include <boost/rational.hpp>

#include <cmath>
#include <string>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_RESOLUTION = "resolution";

// A resolution as an Exif rational: hundredths of a dot per inch, reduced.
std::string ToRational(double resolution)
{
    // Rounds to two decimals before reducing: 72.5 becomes 7250/100 and then "145/2", and 300
    // becomes "300/1". The denominator is written even when it is 1, since a rational tag needs
    // both parts.
    const boost::rational<long long> value(std::llround(resolution * 100.0), 100);
    return std::to_string(value.numerator()) + "/" + std::to_string(value.denominator());
}

}  // namespace

PassThroughSettings::PassThroughSettings(double resolution) : m_resolution(resolution) {}

PassThroughSettings::PassThroughSettings(const PassThroughSettings& other)
    : IRefCountable(), m_refCount(), m_resolution(other.m_resolution)
{
}

PassThroughSettings& PassThroughSettings::operator=(const PassThroughSettings& other)
{
    m_resolution = other.m_resolution;
    return *this;
}

PassThroughSettings::~PassThroughSettings() = default;

void PassThroughSettings::FillMetadataSettings(Proc::IImageMetadata& metadata) const
{
    // Without a resolution the metadata is left untouched, including tags it already holds.
    if (!HasResolution())
        return;
    // One value serves both axes, so the pixels are described as square.
    const std::string value = ToRational(m_resolution);
    metadata.SetTag(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_IMAGE,
                    Proc::IImageMetadata::TAG_XRESOLUTION, value);
    metadata.SetTag(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_IMAGE,
                    Proc::IImageMetadata::TAG_YRESOLUTION, value);
    // The unit is written together with the numbers, which mean nothing definite without it.
    metadata.SetTag(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_IMAGE,
                    Proc::IImageMetadata::TAG_RESOLUTION_UOM, Proc::IImageMetadata::VAL_RESOLUTION_UOM_PPI);
}

bool PassThroughSettings::operator==(const PassThroughSettings& other) const
{
    // Goes by nearness instead of exact equality, so small floating-point differences do not make
    // two settings differ.
    return Proc::Settings::IsNear(m_resolution, other.m_resolution);
}

void PassThroughSettings::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteDouble(KEY_RESOLUTION, m_resolution);
}

void PassThroughSettings::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    m_resolution = serializer->ReadDouble(KEY_RESOLUTION, m_resolution);
}

}  // namespace DovizIded
}  // namespace Zelbor
