/*
 * Checks how a document's metadata and format settings are read from image files, copied and
 * cleared. Each test that reads a file writes it into its own temporary folder, which disappears
 * with the test, and then queries the settings object. The tag tests share one tagged JPEG written
 * through Exiv2, so the names used for writing are Exiv2's, while reading goes through the
 * metadata interface with its own block names. The TIFF test looks at the format settings instead,
 * which stay empty for the JPEG.
 */
#include <EditCore/Document/MetadataSettings.h>

#include <FormatInfo/Format/TiffFormatSettings.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <gtest/gtest.h>
#include <tiffio.h>
#include <exiv2/exiv2.hpp>
#include <opencv2/imgcodecs.hpp>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

namespace Tiff = RudidUtil::Settings::SaveOptions::Tiff;
using Proc::IImageMetadata;

// A JPEG photo with tags in every block, a location and an embedded thumbnail of 40 by 30 pixels.
std::string WriteTaggedPhoto(const QTemporaryDir& folder)
{
    const std::string path = folder.filePath("tagged.jpg").toStdString();
    // The matrix takes rows first, so the photo is 80 wide and 60 high. A fatal ASSERT cannot be
    // used here because the function returns a value.
    EXPECT_TRUE(cv::imwrite(path, cv::Mat(60, 80, CV_8UC3, cv::Scalar(10, 120, 230))));
    std::vector<std::uint8_t> thumbnail;
    cv::imencode(".jpg", cv::Mat(30, 40, CV_8UC3, cv::Scalar(10, 120, 230)), thumbnail);

    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Artist"] = "Ada";
    exif["Exif.Image.Make"] = "Camera Works";
    // The cast selects Exiv2's unsigned short type, which this tag has; a plain int would be
    // stored as a signed long.
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(1);
    exif["Exif.Photo.ColorSpace"] = static_cast<std::uint16_t>(1);
    exif["Exif.Photo.DateTimeOriginal"] = "2021:06:01 10:20:30";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    // Degrees, minutes and seconds as three fractions: 52 degrees, 30 minutes, 0 seconds.
    exif["Exif.GPSInfo.GPSLatitude"] = "52/1 30/1 0/1";
    // This also creates the Exif.Thumbnail tags that the clearing test looks for.
    Exiv2::ExifThumb(exif).setJpegThumbnail(thumbnail.data(), static_cast<long>(thumbnail.size()));
    image->iptcData()["Iptc.Application2.City"] = "Utrecht";
    image->xmpData()["Xmp.dc.title"] = "A title";
    // Until this call the tags exist only in memory; the file on disk has none of them.
    image->writeMetadata();
    return path;
}

bool Has(const IImageMetadata& metadata, const std::string& block, const std::string& subBlock,
         const std::string& tag)
{
    // A tag that is not there comes back as a property of type Empty.
    return metadata.GetTag(block, subBlock, tag).GetType() != Core::Property::Empty;
}

// Looks in the EXIF block only. A missing tag gives an empty string, and its property is not
// indexed for a text it does not have.
std::string TextOf(const IImageMetadata& metadata, const std::string& subBlock, const std::string& tag)
{
    const Core::Property entry = metadata.GetTag(IImageMetadata::EXIF, subBlock, tag);
    return entry.GetType() == Core::Property::Empty ? std::string()
                                                    : entry[IImageMetadata::TEXT_VALUE].GetString();
}

// CreateMetadata reads the tags and offers the largest embedded preview as it is stored.
TEST(MetadataSettingsTest, CreateMetadataReadsTagsAndPreview)
{
    QTemporaryDir folder;
    MetadataSettings settings;
    settings.CreateMetadata(ioPath(WriteTaggedPhoto(folder)));
    const IImageMetadata& metadata = *settings.GetImageMetadata();
    EXPECT_EQ(TextOf(metadata, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_ARTIST), "Ada");
    // Written as Exif.Photo.ColorSpace; the interface offers that group under its own sub-block
    // name.
    EXPECT_EQ(TextOf(metadata, IImageMetadata::BLOCK_RUDID, "ColorSpace"), "1");
    EXPECT_TRUE(settings.GetFormatSettings().empty());

    const SP<Proc::IBlob> preview = metadata.GetPreviewImage();
    ASSERT_TRUE(preview);
    // Wraps the preview's bytes as a matrix of one row without copying them. The constructor wants
    // a non-const pointer, but decoding only reads.
    const cv::Mat decoded = cv::imdecode(cv::Mat(1, static_cast<int>(preview->GetSize()), CV_8UC1,
                                                 const_cast<std::uint8_t*>(preview->GetData())),
                                         cv::IMREAD_COLOR);
    // 40 by 30 is the size of the embedded thumbnail; the photo itself would give 80 by 60.
    EXPECT_EQ(decoded.cols, 40);
    EXPECT_EQ(decoded.rows, 30);
}

// A path without a readable image gives empty metadata, not an error; so does a new settings object.
TEST(MetadataSettingsTest, MissingOrUnreadableFileGivesEmptyMetadata)
{
    QTemporaryDir folder;
    const std::string text = folder.filePath("notes.jpg").toStdString();
    // The name promises a JPEG but the content is text, so the file opens and only its content can
    // be rejected.
    FILE* file = std::fopen(text.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("no picture here", file);
    std::fclose(file);
    // One path that does not exist and one that exists without holding an image.
    for (const std::string& path : {folder.filePath("missing.jpg").toStdString(), text}) {
        SCOPED_TRACE(path);
        MetadataSettings settings;
        EXPECT_NO_THROW(settings.CreateMetadata(ioPath(path)));
        ASSERT_TRUE(settings.GetImageMetadata());
        EXPECT_FALSE(Has(*settings.GetImageMetadata(), IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE,
                         IImageMetadata::TAG_ARTIST));
        EXPECT_FALSE(settings.GetImageMetadata()->GetPreviewImage());
    }
    EXPECT_TRUE(MetadataSettings().GetImageMetadata());
}

// A copy has metadata of its own: clearing or changing it leaves the source as it was.
TEST(MetadataSettingsTest, CopiesAreIndependent)
{
    QTemporaryDir folder;
    MetadataSettings source;
    source.CreateMetadata(ioPath(WriteTaggedPhoto(folder)));
    // Gives the source a format settings object, so that the copy can be checked for having its
    // own.
    source.SetFormatSettings({SP<RudidUtil::IFormatSettings>(new RudidUtil::TiffFormatSettings())});

    MetadataSettings copy = source;
    // An empty list keeps nothing, so all tags go from the copy.
    copy.ClearMetadata({});
    copy.GetImageMetadata()->SetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE,
                                    IImageMetadata::TAG_SOFTWARE, "Glimmora");
    // Sharing the pointer would let a change to the copy's format settings reach the source.
    EXPECT_NE(copy.GetFormatSettings().front(), source.GetFormatSettings().front());

    MetadataSettings assigned;
    // Assigned after the copy was cleared and changed, so this checks assignment and, once more,
    // that the source is intact.
    assigned = source;
    for (const MetadataSettings* settings : {&source, &assigned}) {
        EXPECT_EQ(
            TextOf(*settings->GetImageMetadata(), IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_ARTIST),
            "Ada");
        EXPECT_FALSE(Has(*settings->GetImageMetadata(), IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE,
                         IImageMetadata::TAG_SOFTWARE));
    }
    // Shows that clearing did act on the copy; otherwise the checks on the source would prove
    // nothing.
    EXPECT_TRUE(
        TextOf(*copy.GetImageMetadata(), IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_ARTIST).empty());
}

// ClearMetadata keeps the tags named by their full key (in this system's notation too) and the groups
// named by block and sub-block; everything else goes, IPTC and XMP included.
TEST(MetadataSettingsTest, ClearMetadataKeepsExactKeysAndGroups)
{
    QTemporaryDir folder;
    MetadataSettings settings;
    settings.CreateMetadata(ioPath(WriteTaggedPhoto(folder)));
    // Three-part keys keep one tag, two-part keys a whole group. Exif.Rudid.ColorSpace names the
    // tag written as Exif.Photo.ColorSpace, and the last entry is only the beginning of a tag name
    // and must keep nothing.
    settings.ClearMetadata({"Exif.Image.Artist", "Exif.Rudid.ColorSpace", "Exif.Thumbnail", "Exif.GPSInfo",
                            "Exif.Image.Orient"});
    const IImageMetadata& metadata = *settings.GetImageMetadata();

    EXPECT_TRUE(Has(metadata, IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_ARTIST));
    EXPECT_TRUE(Has(metadata, IImageMetadata::EXIF, IImageMetadata::BLOCK_RUDID, "ColorSpace"));
    EXPECT_TRUE(Has(metadata, IImageMetadata::EXIF, IImageMetadata::BLOCK_GPS, "GPSLatitude"));
    EXPECT_TRUE(Has(metadata, IImageMetadata::EXIF, IImageMetadata::BLOCK_GPS, "GPSLatitudeRef"));
    EXPECT_TRUE(Has(metadata, IImageMetadata::EXIF, "Thumbnail", "JPEGInterchangeFormat"));

    EXPECT_FALSE(Has(metadata, IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, "Make"));
    // A key is kept whole, never by the beginning of its name.
    EXPECT_FALSE(
        Has(metadata, IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_ORIENTATION));
    // Shares its sub-block with the kept ColorSpace: keeping one tag does not keep the others
    // beside it.
    EXPECT_FALSE(Has(metadata, IImageMetadata::EXIF, IImageMetadata::BLOCK_RUDID, "DateTimeOriginal"));
    EXPECT_FALSE(Has(metadata, IImageMetadata::IPTC, "Application2", "City"));
    EXPECT_FALSE(Has(metadata, IImageMetadata::XMP, "dc", "title"));
}

// The compression of a TIFF file becomes the document's TIFF format settings.
TEST(MetadataSettingsTest, TiffCompressionBecomesFormatSettings)
{
    // Pairs libtiff's compression code with the setting expected for it, which also serves as the
    // file name.
    const struct
    {
        std::uint16_t tag;
        std::string compression;
    } cases[] = {{COMPRESSION_NONE, Tiff::VAL_COMPRESSION_ALGORITHM_RAW},
                 {COMPRESSION_PACKBITS, Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS},
                 {COMPRESSION_LZW, Tiff::VAL_COMPRESSION_ALGORITHM_LZW},
                 {COMPRESSION_ADOBE_DEFLATE, Tiff::VAL_COMPRESSION_ALGORITHM_DEFLATE}};
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compression);
        const std::string path =
            folder.filePath(QString::fromStdString(c.compression + ".tif")).toStdString();
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 8);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        // Must be set before the first row is written, because it decides how the rows are
        // encoded.
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, c.tag);
        std::uint8_t row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        for (std::uint32_t y = 0; y < 2; ++y)
            TIFFWriteScanline(tiff, row, y, 0);
        // Closing writes out the remaining data and the tag directory; the file cannot be read
        // properly before that.
        TIFFClose(tiff);

        MetadataSettings settings;
        settings.CreateMetadata(ioPath(path));
        // Fatal, because front() below needs an element.
        ASSERT_EQ(settings.GetFormatSettings().size(), 1u);
        // Gives null if the settings belong to another format. The pointer does not own the
        // object, which stays with the settings.
        const auto* tiffSettings =
            dynamic_cast<const RudidUtil::TiffFormatSettings*>(settings.GetFormatSettings().front().get());
        ASSERT_NE(tiffSettings, nullptr);
        EXPECT_EQ(tiffSettings->GetCompressionAlgorithm(), c.compression);
    }
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
