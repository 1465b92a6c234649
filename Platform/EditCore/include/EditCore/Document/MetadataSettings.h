#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Codecs/IFormatCodec.h>
#include <MediaCore/Metadata/IImageMetadata.h>

#include <FormatInfo/Format/IFormatSettings.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The metadata of an image as the document keeps it for saving: the metadata object (its Exif, IPTC and
// XMP tags, the file information and the embedded preview) and the encoding settings the image was
// stored with, as far as the file tells them (the compression of a TIFF file).
//
// Keys are written as block, sub-block and tag joined by dots. The Exif sub-block of the photo's own tags
// is called "Rudid" here ("Exif.Rudid.UserComment"); it is exiv2's "Photo" group, so every key of this
// notation is an exiv2 key and lands where other programs look for it.
//
// A value: a copy has a metadata object of its own (changing the copy leaves the source as it was) and
// copies of the format settings.
class EDITCORE_EXPORT MetadataSettings
{
public:
    // An empty metadata object and no format settings.
    MetadataSettings();
    // Over a metadata object already read (shared, not copied) from a file of the codec (an FFmpeg codec
    // id such as "mjpeg" or "tiff"; empty when unknown); the format settings are taken from it.
    MetadataSettings(const SP<Proc::IImageMetadata>& metadata, const std::string& codec);
    MetadataSettings(const MetadataSettings& other);
    MetadataSettings& operator=(const MetadataSettings& other);
    ~MetadataSettings();

    // Reads the metadata of an image file and the format settings it tells. The codec description, when
    // given, names the file's format; otherwise its extension does. A file that does not exist or holds
    // no readable metadata gives an empty metadata object (with a warning in the log).
    void CreateMetadata(const ioPath& path, const SP<const Conf::IFormatCodec>& codec = nullptr);

    // Never null.
    const SP<Proc::IImageMetadata>& GetImageMetadata() const { return m_metadata; }
    // A null object stands for an empty one.
    void SetImageMetadata(const SP<Proc::IImageMetadata>& metadata);

    const RudidUtil::IFormatSettings::List& GetFormatSettings() const { return m_formatSettings; }
    void SetFormatSettings(const RudidUtil::IFormatSettings::List& settings);

    // Removes every Exif, IPTC and XMP tag except those named in keepKeys. An entry names one tag by its
    // full key ("Exif.Image.Artist", also "Exif.Rudid.ColorSpace"), or a whole group by block and
    // sub-block alone ("Exif.Thumbnail", "Exif.GPSInfo").
    void ClearMetadata(const std::vector<std::string>& keepKeys);

private:
    SP<Proc::IImageMetadata> m_metadata;
    RudidUtil::IFormatSettings::List m_formatSettings;
};

}  // namespace DovizIded
}  // namespace Zelbor
