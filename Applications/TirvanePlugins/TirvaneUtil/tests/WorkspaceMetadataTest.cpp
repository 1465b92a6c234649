/*
 * Checks how WorkspaceMetadata edits a document's image metadata, prepares the metadata of a saved
 * copy and reports the changes as statistics. Most tests write a real JPEG with exiv2, load it
 * into a MetadataSettings, wrap that in a WorkspaceMetadata and read the tags back through small
 * lookup helpers. Author and comment edits land in the wrapped document itself, while
 * FillSaveSettings puts its result into a separate SettingsSave. The setters therefore have to run
 * before FillSaveSettings or UpdateStatisticsParameters, whose results depend on them.
 */
#include "PathsTestSupport.h"

#include <TirvaneUtil/Workspace/WorkspaceMetadata.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Metadata/IImageMetadata.h>

#include <FormatInfo/Format/TiffFormatSettings.h>

#include <gtest/gtest.h>
#include <exiv2/exiv2.hpp>

#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Proc::IImageMetadata;
using Statistics = DovizIded::IStatisticsEventHandler;

// A JPEG photo turned on its side, with a camera, a date, an author, a comment, a location (Exif and XMP),
// an IPTC city, an XMP title and an embedded thumbnail.
DovizIded::MetadataSettings TaggedPhoto(const QTemporaryDir& folder, bool withAuthor = true)
{
    // Both files go into the caller's temporary folder, which deletes them when it goes out of
    // scope. A second call with the same folder would overwrite the first photo.
    const QString path = folder.filePath("tagged.jpg");
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    EXPECT_TRUE(picture.save(path, "JPEG"));
    QImage thumbnail(40, 30, QImage::Format_RGB32);
    thumbnail.fill(Qt::darkCyan);
    const QString thumbnailPath = folder.filePath("thumbnail.jpg");
    EXPECT_TRUE(thumbnail.save(thumbnailPath, "JPEG"));

    // writeMetadata stores the whole set held in memory, so the file's own metadata is read before
    // any tag is added.
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    // The statistics tests leave the author out, so that a later SetAuthor("Bea") counts as an
    // addition and not as an edit.
    if (withAuthor)
        exif["Exif.Image.Artist"] = "Ada";
    exif["Exif.Image.Make"] = "Camera Works";
    // The cast selects exiv2's unsigned short assignment, the type Exif defines for this tag. A
    // plain int would be stored as a signed long.
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(6);
    // A rational reads back as numerator and denominator, so the text to expect later is "300/1".
    exif["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Photo.ColorSpace"] = static_cast<std::uint16_t>(1);
    exif["Exif.Photo.DateTimeOriginal"] = "2021:06:01 10:20:30";
    // exiv2 parses the charset prefix as the encoding of the comment and not as part of its text,
    // so the comment reads back as "At the lake".
    exif["Exif.Photo.UserComment"] = "charset=Ascii At the lake";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    // Degrees, minutes and seconds as three rationals: 52 degrees, 30 minutes, 0 seconds. The XMP
    // entry below, "52,30.0N", is the same latitude.
    exif["Exif.GPSInfo.GPSLatitude"] = "52/1 30/1 0/1";
    // exiv2 reads the thumbnail from its file here, so that file must already be saved.
    Exiv2::ExifThumb(exif).setJpegThumbnail(thumbnailPath.toStdString());
    image->iptcData()["Iptc.Application2.City"] = "Utrecht";
    image->xmpData()["Xmp.dc.title"] = "A title";
    image->xmpData()["Xmp.exif.GPSLatitude"] = "52,30.0N";
    // Until this call the tags exist only in memory. It must come before CreateMetadata, which is
    // given nothing but the path.
    image->writeMetadata();

    DovizIded::MetadataSettings settings;
    settings.CreateMetadata(ioPath(path.toStdString()));
    return settings;
}

// Presence is judged by the property's type and not by its value: a tag that is not there comes
// back as an Empty property.
bool Has(const DovizIded::MetadataSettings& settings, const std::string& block, const std::string& subBlock,
         const std::string& tag)
{
    return settings.GetImageMetadata()->GetTag(block, subBlock, tag).GetType() != Core::Property::Empty;
}

// The type is checked before the text is looked up, and a missing tag gives an empty string.
// Comparing with a non-empty text therefore also fails when the tag is missing, but an empty
// result cannot tell a missing tag from an empty one; use Has for that.
std::string ExifText(const DovizIded::MetadataSettings& settings, const std::string& subBlock,
                     const std::string& tag)
{
    const Core::Property entry = settings.GetImageMetadata()->GetTag(IImageMetadata::EXIF, subBlock, tag);
    return entry.GetType() == Core::Property::Empty ? std::string()
                                                    : entry[IImageMetadata::TEXT_VALUE].GetString();
}

// The tests that use this target only fill the settings and never write the file, so the folder in
// the path does not have to exist.
DovizIded::SettingsSave JpegTarget()
{
    DovizIded::SettingsSave save;
    save.path = "/nowhere/out.jpg";
    save.extension = "jpg";
    return save;
}

// What reaches the saved copy for each combination of the two removal switches. The structure, the
// author and the comment always stay; the location stays unless it is removed; the rest goes only when the
// metadata is removed; the document itself keeps everything.
TEST(WorkspaceMetadataTest, RemovalSwitchesShapeOnlyTheSavedCopy)
{
    // The four rows are all combinations of the two switches. In each row cameraKept is the
    // opposite of removeMetadata and locationKept the opposite of removeLocation, so neither
    // switch may influence the other's Exif tags.
    struct Case
    {
        bool removeMetadata;
        bool removeLocation;
        bool cameraKept;
        bool locationKept;
    };
    const Case cases[] = {
        {false, false, true, true},
        {true, false, false, true},
        {false, true, true, false},
        {true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "remove metadata " << c.removeMetadata << ", location " << c.removeLocation);
        // Each row gets a fresh photo, because SetComment changes the document and would otherwise
        // carry over into the next row.
        QTemporaryDir folder;
        DovizIded::MetadataSettings document = TaggedPhoto(folder);
        WorkspaceMetadata metadata(document);
        // Setting the comment to its own value looks idle, but it copies the text into the image
        // description. The photo starts with a user comment alone, so the description check below
        // depends on this line.
        metadata.SetComment(metadata.GetComment());
        metadata.SetRemoveMetadata(c.removeMetadata);
        metadata.SetRemoveGPS(c.removeLocation);
        DovizIded::SettingsSave save = JpegTarget();
        // The switches have to be set by now, since the copy's metadata is settled in this call.
        metadata.FillSaveSettings(save);
        const DovizIded::MetadataSettings& saved = save.metadata;

        EXPECT_EQ(ExifText(saved, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_ARTIST), "Ada");
        EXPECT_EQ(WorkspaceMetadata::GetComment(saved), "At the lake");
        EXPECT_EQ(ExifText(saved, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_IMAGE_DESCRIPTION),
                  "At the lake");
        EXPECT_EQ(ExifText(saved, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_XRESOLUTION), "300/1");
        EXPECT_EQ(ExifText(saved, IImageMetadata::BLOCK_RUDID, "ColorSpace"), "1");
        EXPECT_TRUE(Has(saved, IImageMetadata::EXIF, "Thumbnail", "JPEGInterchangeFormat"));
        // The photo was written with orientation 6. The copy says normal in all four rows, while
        // the document must still say 6 at the end of the loop.
        EXPECT_EQ(ExifText(saved, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_ORIENTATION),
                  IImageMetadata::VAL_ORIENTATION_NORMAL);

        EXPECT_EQ(Has(saved, IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, "Make"), c.cameraKept);
        EXPECT_EQ(Has(saved, IImageMetadata::EXIF, IImageMetadata::BLOCK_RUDID, "DateTimeOriginal"),
                  c.cameraKept);
        EXPECT_EQ(Has(saved, IImageMetadata::IPTC, "Application2", "City"), c.cameraKept);
        EXPECT_EQ(Has(saved, IImageMetadata::XMP, "dc", "title"), c.cameraKept);
        // With only the metadata removed, this Exif latitude stays although the XMP latitude below
        // goes. With only the location removed, both latitudes go while the XMP title stays.
        EXPECT_EQ(Has(saved, IImageMetadata::EXIF, IImageMetadata::BLOCK_GPS, "GPSLatitude"), c.locationKept);
        // XMP's copy of the location goes with the rest of XMP.
        EXPECT_EQ(Has(saved, IImageMetadata::XMP, "exif", "GPSLatitude"), c.cameraKept && c.locationKept);

        // These checks would fail if FillSaveSettings worked on the document's own metadata
        // instead of a separate copy.
        EXPECT_EQ(ExifText(document, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_ORIENTATION), "6");
        EXPECT_TRUE(Has(document, IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, "Make"));
        EXPECT_TRUE(Has(document, IImageMetadata::EXIF, IImageMetadata::BLOCK_GPS, "GPSLatitude"));
        EXPECT_TRUE(Has(document, IImageMetadata::XMP, "exif", "GPSLatitude"));
    }
}

// An author or comment the user cleared is not kept by a metadata removal, and is gone from the document.
TEST(WorkspaceMetadataTest, ClearedAuthorAndCommentAreNotKept)
{
    QTemporaryDir folder;
    DovizIded::MetadataSettings document = TaggedPhoto(folder);
    WorkspaceMetadata metadata(document);
    // The previous test shows that a removal spares the author and the comment. Clearing them
    // first must delete the entries themselves, not leave empty texts for the removal to keep.
    metadata.SetAuthor("");
    metadata.SetComment("");
    metadata.SetRemoveMetadata(true);
    DovizIded::SettingsSave save = JpegTarget();
    metadata.FillSaveSettings(save);
    // The list holds pointers so that the copy and the document themselves are checked, without
    // copying either MetadataSettings.
    for (const DovizIded::MetadataSettings* settings : {&save.metadata, &document}) {
        EXPECT_FALSE(
            Has(*settings, IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_ARTIST));
        EXPECT_FALSE(Has(*settings, IImageMetadata::EXIF, IImageMetadata::BLOCK_RUDID,
                         IImageMetadata::TAG_USER_COMMENT));
        EXPECT_FALSE(Has(*settings, IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE,
                         IImageMetadata::TAG_IMAGE_DESCRIPTION));
    }
}

// The comment falls back to the image description; a new comment is written to both entries, and the
// user comment lands in exiv2's photo group, where other programs look for it.
TEST(WorkspaceMetadataTest, CommentReadsTheDescriptionAndWritesBothEntries)
{
    QTemporaryDir folder;
    DovizIded::MetadataSettings document = TaggedPhoto(folder);
    // The photo's user comment has to go first, because the description is only read when there is
    // no user comment.
    document.GetImageMetadata()->RemoveTags(IImageMetadata::EXIF, IImageMetadata::BLOCK_RUDID,
                                            IImageMetadata::TAG_USER_COMMENT, {});
    document.GetImageMetadata()->SetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE,
                                        IImageMetadata::TAG_IMAGE_DESCRIPTION, "Only described");
    WorkspaceMetadata metadata(document);
    EXPECT_EQ(metadata.GetComment(), "Only described");

    // The umlauts and the sharp s lie outside ASCII, so the round trip also checks that the
    // encoding survives in both entries.
    metadata.SetComment(QString::fromUtf8("Am See, Grüße"));
    EXPECT_EQ(ExifText(document, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_IMAGE_DESCRIPTION),
              "Am See, Grüße");
    EXPECT_EQ(metadata.GetComment(), QString::fromUtf8("Am See, Grüße"));

    // The metadata needs an existing image file to go into. A tiny picture is enough, since its
    // pixels are not looked at.
    const std::string written = folder.filePath("written.jpg").toStdString();
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(written), "JPEG"));
    document.GetImageMetadata()->WriteToFile(ioPath(written));
    // The file is read back with exiv2 directly and not through the classes under test, so the key
    // is checked as another program would look it up.
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(written);
    image->readMetadata();
    const auto comment = image->exifData().findKey(Exiv2::ExifKey("Exif.Photo.UserComment"));
    ASSERT_NE(comment, image->exifData().end());
    // Searching for the ASCII beginning alone keeps the check independent of how print() renders a
    // charset or the umlauts.
    EXPECT_NE(comment->print().find("Am See"), std::string::npos);
}

TEST(WorkspaceMetadataTest, SoftwareNamesTheApplication)
{
    // The scope is a named local so that it lasts through both the write and the comparison with
    // its title.
    Testing::EditionScope edition;
    QTemporaryDir folder;
    DovizIded::MetadataSettings document = TaggedPhoto(folder);
    WorkspaceMetadata(document).WriteZelborSoftware();
    EXPECT_EQ(ExifText(document, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_SOFTWARE),
              Testing::EditionScope::BASE_TITLE);
}

// The format settings the save dialog edits are a copy; the save settings get the target format's list.
TEST(WorkspaceMetadataTest, FormatReplaceSettingsAreACopyForTheTarget)
{
    // No image is loaded here; the format settings are all this test needs.
    DovizIded::MetadataSettings document;
    document.SetFormatSettings({SP<RudidUtil::IFormatSettings>(new RudidUtil::TiffFormatSettings())});
    WorkspaceMetadata metadata(document);
    ASSERT_EQ(metadata.GetFormatReplaceSettings().size(), 1u);
    // This compares pointers: the two lists must hold different objects, even if their contents
    // are equal.
    EXPECT_NE(metadata.GetFormatReplaceSettings().front(), metadata.GetFormatSettings().front());

    DovizIded::SettingsSave save;
    save.extension = "tif";
    metadata.FillSaveSettings(save);
    // An assertion rather than an expectation, because front() must not be called on an empty
    // list.
    ASSERT_FALSE(save.formatSettings.empty());
    EXPECT_TRUE(dynamic_cast<RudidUtil::TiffFormatSettings*>(save.formatSettings.front().get()));
}

// The statistics of a save: what was removed and how the author and comment changed since opening.
TEST(WorkspaceMetadataTest, StatisticsReportTheChanges)
{
    struct Case
    {
        const char* name;
        bool removeMetadata;
        bool removeLocation;
        const char* author;
        const char* comment;
        std::string metadataValue;
        std::string locationValue;  // empty: the key is left out
        std::string authorValue;
        std::string commentValue;
    };
    // The photo starts without an author and with "At the lake". So author "" is no change and
    // "Bea" an addition, while comment "" is a deletion and "By the sea" an edit. When both
    // removals are on, the location key is left out, since the metadata removal is what gets
    // reported.
    const Case cases[] = {
        {"nothing", false, false, "", "At the lake", Statistics::VAL_NO, Statistics::VAL_NO,
         Statistics::VAL_NO, Statistics::VAL_NO},
        {"location alone", false, true, "", "At the lake", Statistics::VAL_NO, Statistics::VAL_YES,
         Statistics::VAL_NO, Statistics::VAL_NO},
        {"both removals", true, true, "Bea", "", Statistics::VAL_YES, "",
         Statistics::VAL_SAVING_IMAGE_METADATA_CHANGED_ADD,
         Statistics::VAL_SAVING_IMAGE_METADATA_CHANGED_DELETE},
        {"comment edited", false, false, "", "By the sea", Statistics::VAL_NO, Statistics::VAL_NO,
         Statistics::VAL_NO, Statistics::VAL_SAVING_IMAGE_METADATA_CHANGED_EDIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        DovizIded::MetadataSettings document = TaggedPhoto(folder, false);
        WorkspaceMetadata metadata(document);
        metadata.SetRemoveMetadata(c.removeMetadata);
        metadata.SetRemoveGPS(c.removeLocation);
        metadata.SetAuthor(QString::fromUtf8(c.author));
        metadata.SetComment(QString::fromUtf8(c.comment));
        DovizIded::ParamListString parameters;
        metadata.UpdateStatisticsParameters(parameters);
        EXPECT_EQ(parameters[Statistics::KEY_SAVING_IMAGE_DEL_METADATA_CHHANGED], c.metadataValue);
        // The count is taken before the key is indexed, because indexing a map with a missing key
        // inserts it and would turn a count of 0 into 1.
        EXPECT_EQ(parameters.count(Statistics::KEY_SAVING_IMAGE_DEL_GPS_DATA_CHANGED),
                  c.locationValue.empty() ? 0u : 1u);
        if (!c.locationValue.empty()) {
            EXPECT_EQ(parameters[Statistics::KEY_SAVING_IMAGE_DEL_GPS_DATA_CHANGED], c.locationValue);
        }
        EXPECT_EQ(parameters[Statistics::KEY_SAVING_IMAGE_AUTHOR_CHANGED], c.authorValue);
        EXPECT_EQ(parameters[Statistics::KEY_SAVING_IMAGE_DESCRIPTION_CHANGED], c.commentValue);
    }
}

// An author added and then set back to what it was reports no change; stored parameters come first and
// keys the caller already holds keep their values.
TEST(WorkspaceMetadataTest, StatisticsKeepExistingKeys)
{
    QTemporaryDir folder;
    DovizIded::MetadataSettings document = TaggedPhoto(folder, false);
    WorkspaceMetadata metadata(document);
    // The report compares the final author with the one at opening, so two edits that cancel out
    // count as no change.
    metadata.SetAuthor("Bea");
    metadata.SetAuthor("");
    metadata.SetStatisticsParameters(
        {{"dialog", "save"}, {Statistics::KEY_SAVING_IMAGE_DESCRIPTION_CHANGED, "x"}});
    // Three sources meet in this call: the metadata key keeps the caller's "kept", the description
    // key takes the stored "x", and the author key, found in neither, gets the computed value.
    DovizIded::ParamListString parameters{{Statistics::KEY_SAVING_IMAGE_DEL_METADATA_CHHANGED, "kept"}};
    metadata.UpdateStatisticsParameters(parameters);
    EXPECT_EQ(parameters["dialog"], "save");
    EXPECT_EQ(parameters[Statistics::KEY_SAVING_IMAGE_DESCRIPTION_CHANGED], "x");
    EXPECT_EQ(parameters[Statistics::KEY_SAVING_IMAGE_DEL_METADATA_CHHANGED], "kept");
    EXPECT_EQ(parameters[Statistics::KEY_SAVING_IMAGE_AUTHOR_CHANGED], Statistics::VAL_NO);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
