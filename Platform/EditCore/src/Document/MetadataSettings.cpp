/*
 * Holds an image's metadata together with the format settings the image was saved with, so that a
 * later save can start from them. The format settings are derived from the metadata: for a TIFF
 * codec the Compression tag is translated into the editor's compression setting, and other codecs
 * give an empty list. The metadata pointer is set by each constructor and replaced by an empty
 * object when null is given, which the other methods rely on when they dereference it.
 */
#include <EditCore/Document/MetadataSettings.h>

#include <MediaCore/Metadata/ImageMetadata.h>

#include <FormatInfo/Format/FormatHelper.h>
#include <FormatInfo/Format/TiffFormatSettings.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/Exception.h>

#include <glog/logging.h>

#include <QFileInfo>

namespace Zelbor {
namespace DovizIded {
namespace {

namespace Tiff = RudidUtil::Settings::SaveOptions::Tiff;

// The TIFF Compression tag's values of the compressions the editor writes.
const char* CompressionOf(long value)
{
    // Values 8 and 32946 both give deflate. A value outside the list gives null, and the caller
    // then adds no setting rather than a wrong one. The pointers lead into the constants, so
    // nobody frees them.
    switch (value) {
        case 1:
            return Tiff::VAL_COMPRESSION_ALGORITHM_RAW.c_str();
        case 5:
            return Tiff::VAL_COMPRESSION_ALGORITHM_LZW.c_str();
        case 8:
        case 32946:
            return Tiff::VAL_COMPRESSION_ALGORITHM_DEFLATE.c_str();
        case 32773:
            return Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS.c_str();
        default:
            return nullptr;
    }
}

// The settings a file of the codec was written with, as far as its metadata tells them.
RudidUtil::IFormatSettings::List FormatSettingsOf(const Proc::IImageMetadata& metadata,
                                                  const std::string& codec)
{
    using RudidUtil::FormatHelper;
    RudidUtil::IFormatSettings::List settings;
    if (FormatHelper::GetFormatDescriptionForCodec(codec, true).first != FormatHelper::FORMAT_TIFF)
        return settings;
    const Core::Property tag =
        metadata.GetTag(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_IMAGE, "Compression");
    if (tag.GetType() == Core::Property::Empty || !tag.ChildExists(Proc::IImageMetadata::TEXT_VALUE))
        return settings;
    try {
        // The tag's text is parsed as a number: "5" gives 5 and so an LZW setting, "7" gives null
        // and an empty list. Text that is no number, or one too large for a long, makes std::stol
        // throw, which also ends in an empty list.
        if (const char* compression =
                CompressionOf(std::stol(tag[Proc::IImageMetadata::TEXT_VALUE].GetString())))
            settings.push_back(
                SP<RudidUtil::IFormatSettings>(new RudidUtil::TiffFormatSettings(compression)));
    } catch (const std::exception&) {
        // A compression that is no number tells nothing.
    }
    return settings;
}

}  // namespace

MetadataSettings::MetadataSettings() : m_metadata(new Proc::ImageMetadata()) {}

MetadataSettings::MetadataSettings(const SP<Proc::IImageMetadata>& metadata, const std::string& codec)
    : MetadataSettings()
{
    // Goes first, because the next line dereferences m_metadata and the argument may be null. The
    // object is shared with the caller, not cloned.
    SetImageMetadata(metadata);
    m_formatSettings = FormatSettingsOf(*m_metadata, codec);
}

// Copies are deep: tags removed from one object stay in the other.
MetadataSettings::MetadataSettings(const MetadataSettings& other)
    : m_metadata(other.m_metadata->Clone()),
      m_formatSettings(RudidUtil::IFormatSettings::CloneSettings(other.m_formatSettings))
{
}

MetadataSettings& MetadataSettings::operator=(const MetadataSettings& other)
{
    if (this != &other) {
        m_metadata = other.m_metadata->Clone();
        m_formatSettings = RudidUtil::IFormatSettings::CloneSettings(other.m_formatSettings);
    }
    return *this;
}

MetadataSettings::~MetadataSettings() = default;

void MetadataSettings::CreateMetadata(const ioPath& path, const SP<const Conf::IFormatCodec>& codec)
{
    // Works on local values and assigns both members at the end, so an exception that is not
    // caught here leaves the old metadata and settings in place.
    SP<Proc::IImageMetadata> metadata(new Proc::ImageMetadata());
    const std::string filename = path.utf8string();
    if (QFileInfo(QString::fromStdString(filename)).isFile()) {
        try {
            metadata->ReadFromFile(path);
        } catch (const Exception&) {
            LOG(WARNING) << "No metadata read from " << filename << ": " << DescribeCurrentException();
        }
    } else {
        LOG(WARNING) << "No metadata read from " << filename << ": there is no such file";
    }
    std::string codecId;
    // A codec given by the caller wins over the file's extension. The extension is used even when
    // the file could not be read; the empty metadata then has no Compression tag and gives no
    // settings.
    if (codec)
        codecId = codec->GetCodecId();
    else
        codecId = RudidUtil::FormatHelper::GetFormatDescriptionForExtension(
                      QFileInfo(QString::fromStdString(filename)).suffix().toStdString(), true)
                      .second.codec;
    m_metadata = metadata;
    m_formatSettings = FormatSettingsOf(*m_metadata, codecId);
}

void MetadataSettings::SetImageMetadata(const SP<Proc::IImageMetadata>& metadata)
{
    m_metadata = metadata ? metadata : SP<Proc::IImageMetadata>(new Proc::ImageMetadata());
}

void MetadataSettings::SetFormatSettings(const RudidUtil::IFormatSettings::List& settings)
{
    // The list is assigned as given, without the CloneSettings call that copying the whole object
    // makes.
    m_formatSettings = settings;
}

// Removes the tags in place, so whoever shares the object given to SetImageMetadata sees them go
// too. The format settings stay.
void MetadataSettings::ClearMetadata(const std::vector<std::string>& keepKeys)
{
    // The metadata object keeps a tag named by its key and every tag of a group named by its prefix.
    m_metadata->RemoveTags(std::string(), std::string(), std::string(), keepKeys);
}

}  // namespace DovizIded
}  // namespace Zelbor
