// The photo's metadata (Exif, XMP, the colour profile) goes with the document: into direct copies, and
// through a saved session or a project file into the copies made after reopening.

#include "Document/SessionArchive.h"
#include "DocumentTestSupport.h"
#include "PhotoTestSupport.h"

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Document/SettingsSave.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <MediaCore/Formats/IFormatFile.h>
#include <MediaCore/Metadata/IImageMetadata.h>

#include <BaseRuntime/DataIO/DataInputFile.h>
#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Property/PropertySerializer.h>

#include <gtest/gtest.h>
#include <exiv2/exiv2.hpp>
#include <opencv2/imgcodecs.hpp>
#include <png.h>
#include <tiffio.h>

// The JPEG library's header wants the standard definitions before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csetjmp>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;
using RudidUtil::FormatHelper;

// The sides differ so that a turned picture can be told by its size: with orientation 6 the
// upright copy of this 64 x 48 photo is 48 x 64.
constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;

// Gives both the bytes written into the photo and the bytes expected in its copies, so the tests
// compare profiles byte for byte.
std::vector<std::uint8_t> WideGamutProfile()
{
    const QByteArray profile = QColorSpace(QColorSpace::ProPhotoRgb).iccProfile();
    return std::vector<std::uint8_t>(profile.begin(), profile.end());
}

// What a file carries: its Exif and XMP tags by key, as text, and its colour profile.
struct Carried
{
    std::map<std::string, std::string> exif;
    std::map<std::string, std::string> xmp;
    std::vector<std::uint8_t> profile;

    // Reads the file from disk, so it tells what was really written and not what a document holds
    // in memory. A key that occurs more than once keeps its last value, since the maps are
    // assigned by key.
    static Carried Of(const std::string& path)
    {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        Carried carried;
        for (const Exiv2::Exifdatum& datum : image->exifData()) {
            // The thumbnail's place in the file and a TIFF file's own profile tag differ by file.
            if (datum.key() != "Exif.Thumbnail.JPEGInterchangeFormat" &&
                datum.key() != "Exif.Image.InterColorProfile")
                carried.exif[datum.key()] = datum.toString();
        }
        for (const Exiv2::Xmpdatum& datum : image->xmpData())
            carried.xmp[datum.key()] = datum.toString();
        if (image->iccProfileDefined()) {
            // The buffer belongs to the image, which goes at the return, so the bytes are copied
            // out.
            const Exiv2::DataBuf* profile = image->iccProfile();
            carried.profile.assign(profile->pData_, profile->pData_ + profile->size_);
        }
        return carried;
    }
};

// A photo of the format with a camera, a date, an author, a location, orientation 6, XMP and a wide-gamut
// colour profile.
std::string WritePhoto(const QTemporaryDir& folder, const std::string& extension, bool profile)
{
    cv::Mat pixels(HEIGHT, WIDTH, CV_8UC3);
    // Both gradients fit in a byte without wrapping (63 * 4 = 252 and 47 * 5 = 235), so no two
    // pixels are alike before encoding and a turned or mirrored picture has different content.
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x)
            pixels.at<cv::Vec3b>(y, x) = cv::Vec3b(128, y * 5, x * 4);
    }
    const std::string path = folder.filePath(QString::fromStdString("photo." + extension)).toStdString();
    // OpenCV picks the format by the extension and writes the bare picture; the metadata is then
    // added to the finished file through Exiv2.
    EXPECT_TRUE(cv::imwrite(path, pixels));
    Exiv2::Image::AutoPtr file = Exiv2::ImageFactory::open(path);
    // Read before anything is added: writeMetadata puts back the whole set held in memory, so tags
    // the file already has must be in it.
    file->readMetadata();
    AddCameraTags(file->exifData(), 6, static_cast<std::uint32_t>(WIDTH), static_cast<std::uint32_t>(HEIGHT));
    Exiv2::XmpData& xmp = file->xmpData();
    xmp["Xmp.dc.title"] = "Harbour";
    xmp["Xmp.xmp.Rating"] = "4";
    if (profile) {
        const std::vector<std::uint8_t> bytes = WideGamutProfile();
        Exiv2::DataBuf buffer(bytes.data(), static_cast<long>(bytes.size()));
        file->setIccProfile(buffer);
    }
    // Up to here the changes live in memory; this call puts the tags, the XMP and the profile into
    // the file together.
    file->writeMetadata();
    return path;
}

// Opens documents whose session folders lie side by side under one temporary root. Opening the
// same session id again points at the same folder, which is how the tests come back to a saved
// session; a new id starts with no folder of its own. The root is deleted with this object, so it
// has to outlive the documents opened from it.
class Documents
{
public:
    SP<IDovizIded> Open(const std::string& sessionId, const std::string& path)
    {
        StartRuntime();
        IDovizIded::Initializer init;
        init.productId = "product";
        init.appVersion = "1.2.3";
        init.sessionId = sessionId;
        init.filePath = path;
        // Session "first" gets the folder "first/" under the root. A test below looks for the
        // session's files there, so the two must stay in step.
        init.tempFolder = ioPath(m_root.filePath(QString::fromStdString(sessionId)).toStdString() + "/");
        return IDovizIded::Create(init);
    }

    // Copies and projects are put in the same root as the session folders, so a file name here
    // must not equal a session id in use.
    std::string PathOf(const std::string& name) const
    {
        return m_root.filePath(QString::fromStdString(name)).toStdString();
    }

private:
    QTemporaryDir m_root;
};

// Takes the format's first extension from the table, the same one the tests use when they build a
// path from the table. The metadata settings stay at their default; Export fills them in from the
// document.
SettingsSave SettingsFor(const std::string& path, const std::string& formatKey)
{
    const FormatHelper::FormatDescription format = FormatHelper::GetFormatDescription(formatKey, true);
    SettingsSave settings;
    settings.path = path;
    settings.extension = format.second.extensions.front();
    settings.codec = format.second.codec;
    return settings;
}

// A copy in the format with the document's own metadata.
Carried Export(IDovizIded& document, const std::string& path, const std::string& formatKey)
{
    // The result is read back from the written file. A failed save is reported but does not stop
    // here: when no file was made, Exiv2 throws on opening it and the test fails there.
    SettingsSave settings = SettingsFor(path, formatKey);
    settings.metadata = document.GetIOEngine().GetMetadataSettings();
    EXPECT_EQ(document.GetIOEngine().Save(settings), IDovizIdedIOEngine::SAVE_OK);
    return Carried::Of(path);
}

struct FormatCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits, as GoogleTest requires.
    std::string name;
    std::string format;
    // Whether the photo is given a colour profile; without one the copies are expected to have
    // none.
    bool profile;
};

// Holds nothing but the parameter. The plain TEST cases below that share the name do not derive
// from this class: the instantiation's prefix makes this suite "Formats/KeptMetadataTest", apart
// from theirs.
class KeptMetadataTest : public testing::TestWithParam<FormatCase>
{
};

// Opened, edited and copied; then saved as a session and as a project, each reopened and copied again:
// every copy carries the same tags and the same profile bytes as the direct one (orientation normal,
// sizes of the copy); a photo without a profile gives copies without one.
TEST_P(KeptMetadataTest, CopiesAfterReopeningCarryTheSameMetadata)
{
    const FormatCase& c = GetParam();
    Documents documents;
    QTemporaryDir sources;
    const std::string extension =
        FormatHelper::GetFormatDescription(c.format, true).second.extensions.front();
    const std::string photo = WritePhoto(sources, extension, c.profile);
    const std::string project = documents.PathOf("work.glimmora");

    // Declared outside the block, since the reopened copies are compared with it after the first
    // document is gone.
    Carried direct;
    {
        // The block lets go of this document before session "first" is opened again over the same
        // folder.
        const SP<IDovizIded> document = documents.Open("first", photo);
        document->GetDrawer()->ApplyEffectsSettings(Package(Shift(10)), {});
        direct = Export(*document, documents.PathOf("direct." + extension), c.format);
        document->GetIOEngine().SaveSession();
        // No metadata settings are copied in here, unlike in Export, yet the copies made from the
        // reopened project must still match the direct one.
        SettingsSave settings = SettingsFor(project, FormatHelper::FORMAT_PROJECT);
        ASSERT_EQ(document->GetIOEngine().Save(settings), IDovizIdedIOEngine::SAVE_OK);
    }
    EXPECT_EQ(direct.exif["Exif.Image.Make"], "Camera Works");
    // The photo says 6, but the copy's pixels are already turned, so the tag must say 1; with 6
    // left in, a viewer would turn the picture a second time.
    EXPECT_EQ(direct.exif["Exif.Image.Orientation"], "1");
    // The upright copy is as wide as the photo is high, 48, so the size tag must follow the turn
    // and not keep the photo's 64.
    EXPECT_EQ(direct.exif["Exif.Photo.PixelXDimension"], std::to_string(HEIGHT));
    EXPECT_EQ(direct.exif["Exif.GPSInfo.GPSLatitudeRef"], "N");
    // The title is a text with language alternatives in XMP, and Exiv2 prints the language in
    // front of the value.
    EXPECT_EQ(direct.xmp["Xmp.dc.title"], "lang=\"x-default\" Harbour");
    EXPECT_EQ(direct.profile, c.profile ? WideGamutProfile() : std::vector<std::uint8_t>());

    const std::pair<std::string, std::string> reopenings[] = {{"session", "first"}, {"project", project}};
    for (const auto& reopening : reopenings) {
        SCOPED_TRACE(reopening.first);
        // The session is found by its id, with the photo's path given as before. The project is
        // opened under the new id "reader", so nothing from the folder of "first" can stand in for
        // what the project file should hold.
        const SP<IDovizIded> document =
            reopening.first == "session" ? documents.Open("first", photo) : documents.Open("reader", project);
        const Carried again =
            Export(*document, documents.PathOf(reopening.first + "." + extension), c.format);
        // Whole maps are compared, so a tag that was added fails the test just as one that was
        // lost or changed.
        EXPECT_EQ(again.exif, direct.exif);
        EXPECT_EQ(again.xmp, direct.xmp);
        EXPECT_EQ(again.profile, direct.profile);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, KeptMetadataTest,
                         testing::Values(FormatCase{"Jpeg", FormatHelper::FORMAT_JPEG, true},
                                         FormatCase{"Png", FormatHelper::FORMAT_PNG, true},
                                         FormatCase{"Tiff", FormatHelper::FORMAT_TIFF, true},
                                         FormatCase{"JpegWithoutProfile", FormatHelper::FORMAT_JPEG, false}),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// A session saved before metadata was kept (no metadata entry), or whose metadata file is damaged, opens
// as before, without the photo's metadata.
TEST(KeptMetadataTest, SessionsWithoutReadableMetadataOpenWithout)
{
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older ? "older session" : "damaged metadata");
        Documents documents;
        QTemporaryDir sources;
        const std::string photo = WritePhoto(sources, "jpg", true);
        std::uint32_t pixels = 0;
        {
            const SP<IDovizIded> document = documents.Open("kept", photo);
            document->GetDrawer()->ApplyEffectsSettings(Package(Shift(10)), {});
            // Taken after the edit and before saving, so the later comparison shows that the edit
            // came back and not just the bare photo.
            pixels = Checksum(*document->GetDrawer()->GetCurrentFrame());
            document->GetIOEngine().SaveSession();
        }
        const QString folder = QString::fromStdString(documents.PathOf("kept"));
        // The session id names both the folder and the settings file inside it: "kept/kept" and
        // the extension.
        const QString settings = folder + "/kept" + QString::fromStdString(Settings::SAVE_PROPERTY_EXTENTION);
        Core::Property tree;
        {
            const SP<Core::IDataInput> input = Core::DataInputFile::Create(ioPath(settings.toStdString()));
            Core::PropertySerializer::Deserialize(*input, tree, true);
        }
        // A reference into the tree, so assigning to it below changes what is serialized back.
        Core::Property& files = tree[SessionArchive::FILES];
        Core::Property kept(SessionArchive::FILES);
        kept.MakeContainer();
        std::string metadataFile;
        // Finds the metadata file's name and at the same time copies the other entries, in their
        // order, into a list without it. Both variants need the name; the older session needs the
        // list too.
        for (std::size_t i = 0; i < files.Count(); ++i) {
            if (files[i].GetName() == SessionArchive::METADATA)
                metadataFile = files[i].GetString();
            else
                kept.Add(files[i]);
        }
        // Without this check a session that records no metadata at all would pass the rest of the
        // test and prove nothing about either variant.
        ASSERT_FALSE(metadataFile.empty());
        if (older) {
            // The older session loses both the entry and the file it names; the damaged one keeps
            // its entry, and the file is there but does not parse.
            files = kept;
            QFile::remove(folder + "/" + QString::fromStdString(metadataFile));
            Core::DataOutputString output;
            Core::PropertySerializer::Serialize(tree, output, false);
            QFile file(settings);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The file object ends with this branch, which flushes and closes it before the
            // session is opened again.
            file.write(output.GetString().data(), static_cast<qint64>(output.GetString().size()));
        } else {
            QFile file(folder + "/" + QString::fromStdString(metadataFile));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a metadata file");
        }

        const SP<IDovizIded> reopened = documents.Open("kept", photo);
        EXPECT_EQ(Checksum(*reopened->GetDrawer()->GetCurrentFrame()), pixels);
        const Carried copy = Export(*reopened, documents.PathOf("copy.jpg"), FormatHelper::FORMAT_JPEG);
        // The photo on disk still has this tag and its path was passed to Open, so the check also
        // shows that the tags are not quietly taken from the photo again.
        EXPECT_EQ(copy.exif.count("Exif.Image.Make"), 0u);
        EXPECT_TRUE(copy.profile.empty());
    }
}

// One group of a document's file information as tag name and text.
std::map<std::string, std::string> FileInfoGroup(IDovizIded& document, const std::string& group)
{
    // A group that is not there gives an empty map, so a caller's at() throws and fails the test,
    // while count() gives 0. Of entries with the same tag name the last one stays.
    const Core::Property info = document.GetIOEngine().GetImageMetadata()->GetFileInfo();
    std::map<std::string, std::string> texts;
    if (!info.ChildExists(group))
        return texts;
    for (std::size_t i = 0; i < info[group].Count(); ++i) {
        const Core::Property& entry = info[group][i];
        texts[entry[Proc::IImageMetadata::TAG_NAME].GetString()] =
            entry[Proc::IImageMetadata::TEXT_VALUE].GetString();
    }
    return texts;
}

// A session keeps the photo's tags but not what its file is like: reopened from the session, the document
// describes its file (name, folder, size, dates, pixels) as the document opened from that file does; the
// file it was saved as once saved; and a file that is gone by its name and folder.
TEST(KeptMetadataTest, ARestoredSessionDescribesItsFileAsTheOpenedDocumentDoes)
{
    using Proc::IImageMetadata;
    Documents documents;
    QTemporaryDir sources;
    const std::string photo = WritePhoto(sources, "jpg", false);
    const std::string savedAs = documents.PathOf("saved-as.jpg");
    // Leaves a saved session behind and lets go of its document on return, so the session can be
    // reopened below.
    const auto edit = [&](const std::string& session, bool save) {
        const SP<IDovizIded> document = documents.Open(session, photo);
        document->GetDrawer()->ApplyEffectsSettings(Package(Shift(10)), {});
        // The copy is made before the session is saved, so that the session can record the file it
        // was saved as.
        if (save)
            Export(*document, savedAs, FormatHelper::FORMAT_JPEG);
        document->GetIOEngine().SaveSession();
    };
    edit("opened", false);
    edit("saved", true);

    // Names the file each restored session should describe. Both sessions began from the photo,
    // but the second must point at the copy it was saved as.
    struct Case
    {
        const char* name;
        std::string session;
        std::string file;
    } const cases[] = {{"opened", "opened", photo}, {"saved as", "saved", savedAs}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "fresh-" prefix gives an id with no saved session, so this document is built from
        // the file itself and serves as the reference.
        const SP<IDovizIded> fromFile = documents.Open(std::string("fresh-") + c.session, c.file);
        const SP<IDovizIded> restored = documents.Open(c.session, photo);
        // A document that failed to restore would just be opened from the photo, and in the first
        // case the comparisons below would then hold by themselves. The edit that can be undone
        // rules this out.
        ASSERT_TRUE(restored->GetUndoEngine()->CanUndo()) << "the session is back";
        const auto main = FileInfoGroup(*restored, IImageMetadata::BASE_INFO_MAIN);
        EXPECT_EQ(main.at(Conf::IFormatFile::TAG_FILENAME),
                  QFileInfo(QString::fromStdString(c.file)).fileName().toStdString());
        EXPECT_EQ(main, FileInfoGroup(*fromFile, IImageMetadata::BASE_INFO_MAIN));
        EXPECT_EQ(FileInfoGroup(*restored, IImageMetadata::BASE_INFO_FILE_TIME),
                  FileInfoGroup(*fromFile, IImageMetadata::BASE_INFO_FILE_TIME));
        EXPECT_EQ(FileInfoGroup(*restored, IImageMetadata::EXIF).at("Make"), "Camera Works");
    }

    // The photo is gone: its name and folder stay, its size on disk does not.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(photo)));
    // The session saved earlier is still in its folder, so the document opens although the photo's
    // path no longer leads to a file.
    const SP<IDovizIded> restored = documents.Open("opened", photo);
    const auto main = FileInfoGroup(*restored, IImageMetadata::BASE_INFO_MAIN);
    EXPECT_EQ(main.at(Conf::IFormatFile::TAG_FILENAME), "photo.jpg");
    EXPECT_EQ(main.at(Conf::IFormatFile::TAG_FILE_PATH), sources.path().toStdString());
    EXPECT_EQ(main.count(Conf::IFormatFile::TAG_FORMAT_FILE_SIZE), 0u);
}

// A copy holds RGB pixels: the profile of a picture of inks (or of grey) does not go along with them.
TEST(KeptMetadataTest, ProfilesOfOtherColoursAreNotCarried)
{
    Documents documents;
    QTemporaryDir sources;
    const std::string photo = WritePhoto(sources, "tif", false);
    {
        std::vector<std::uint8_t> inks = WideGamutProfile();
        // An ICC profile's header names its colour space in the four bytes at offset 16. Changing
        // these alone makes the profile claim inks, while the rest is still the wide-gamut one.
        std::memcpy(inks.data() + 16, "CMYK", 4);
        Exiv2::Image::AutoPtr file = Exiv2::ImageFactory::open(photo);
        file->readMetadata();
        Exiv2::DataBuf buffer(inks.data(), static_cast<long>(inks.size()));
        // The second argument turns off Exiv2's own check of the profile, which has just been
        // altered by hand.
        file->setIccProfile(buffer, false);
        file->writeMetadata();
    }
    const SP<IDovizIded> document = documents.Open("inks", photo);
    for (const std::string& format : {FormatHelper::FORMAT_JPEG, FormatHelper::FORMAT_TIFF}) {
        SCOPED_TRACE(format);
        const std::string extension =
            FormatHelper::GetFormatDescription(format, true).second.extensions.front();
        const Carried copy = Export(*document, documents.PathOf("copy." + extension), format);
        EXPECT_TRUE(copy.profile.empty());
        // Dropping the profile must not take the other metadata with it.
        EXPECT_EQ(copy.exif.at("Exif.Image.Make"), "Camera Works");
    }
}

// What a format's reference library made of a whole file: what it complained of (warnings and errors),
// the picture's size and the colour profile it found.
struct ReferenceRead
{
    // An empty list is what the test takes as a good read, so the readers also put their own
    // failures here, such as a file that does not open.
    std::vector<std::string> complaints;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> profile;
};

ReferenceRead ReadWithLibpng(const std::string& path)
{
    ReferenceRead read;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        read.complaints.push_back("cannot open the file");
        return read;
    }
    // The address of the result is handed to libpng as its error pointer; both callbacks get it
    // back through png_get_error_ptr to add their messages.
    png_structp png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, &read,
        [](png_structp reader, png_const_charp message) {
            static_cast<ReferenceRead*>(png_get_error_ptr(reader))
                ->complaints.push_back(std::string("error: ") + message);
            // An error callback must not return to libpng, so it jumps back to the setjmp below.
            png_longjmp(reader, 1);
        },
        [](png_structp reader, png_const_charp message) {
            static_cast<ReferenceRead*>(png_get_error_ptr(reader))->complaints.push_back(message);
        });
    png_infop info = png_create_info_struct(png);
    // The first pass gives 0 and reads the file. An error comes back here with 1, skips the block
    // and goes on to the cleanup, with the complaints already stored.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // Reads the file through to its end chunk without converting pixels, so damage in the
        // picture data is met as well and not just in the header.
        png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        read.width = static_cast<int>(png_get_image_width(png, info));
        read.height = static_cast<int>(png_get_image_height(png, info));
        png_charp name = nullptr;
        int compression = 0;
        png_bytep profile = nullptr;
        png_uint_32 length = 0;
        // The profile's bytes belong to the info structure, so they are copied before it is
        // destroyed.
        if (png_get_iCCP(png, info, &name, &compression, &profile, &length) != 0)
            read.profile.assign(profile, profile + length);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return read;
}

// The JPEG library's error manager, with the place an error jumps back to and the read it reports into.
struct JpegComplaints
{
    // Must stay the first member: the callbacks get a pointer to this manager and cast it to the
    // whole structure.
    jpeg_error_mgr manager;
    std::jmp_buf back;
    ReferenceRead* read;
};

std::string JpegMessage(j_common_ptr decoder)
{
    char text[JMSG_LENGTH_MAX] = {};
    decoder->err->format_message(decoder, text);
    return text;
}

ReferenceRead ReadWithLibjpeg(const std::string& path)
{
    ReferenceRead read;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        read.complaints.push_back("cannot open the file");
        return read;
    }
    jpeg_decompress_struct decoder;
    JpegComplaints complaints;
    complaints.read = &read;
    // Fills in the default handlers, so the replacements have to come after it. The decoder needs
    // its error manager before it is created, because creating it can already report.
    decoder.err = jpeg_std_error(&complaints.manager);
    // The library's default handler ends the process; this one records the message and jumps back,
    // so a bad copy fails one test and the others still run.
    complaints.manager.error_exit = [](j_common_ptr reader) {
        auto* self = reinterpret_cast<JpegComplaints*>(reader->err);
        self->read->complaints.push_back("error: " + JpegMessage(reader));
        std::longjmp(self->back, 1);
    };
    // Level -1 is a warning (a damaged file the library reads on); trace messages are left out.
    complaints.manager.emit_message = [](j_common_ptr reader, int level) {
        if (level < 0)
            reinterpret_cast<JpegComplaints*>(reader->err)->read->complaints.push_back(JpegMessage(reader));
    };
    jpeg_create_decompress(&decoder);
    if (setjmp(complaints.back) == 0) {
        jpeg_stdio_src(&decoder, file);
        // JPEG files keep their ICC profile in APP2 markers, which the library skips unless told
        // to save them. This has to come before the header is read, or no profile would be found
        // later.
        jpeg_save_markers(&decoder, JPEG_APP0 + 2, 0xFFFF);
        jpeg_read_header(&decoder, TRUE);
        jpeg_start_decompress(&decoder);
        read.width = static_cast<int>(decoder.output_width);
        read.height = static_cast<int>(decoder.output_height);
        // The row comes from the library's own pool: an error jumps back over this block.
        JSAMPARRAY rows = (*decoder.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decoder), JPOOL_IMAGE,
                                                       decoder.output_width * decoder.output_components, 1);
        // Each row overwrites the one before, since the pixels are not looked at. Decoding them is
        // the point: warnings about damaged picture data come up here.
        while (decoder.output_scanline < decoder.output_height)
            jpeg_read_scanlines(&decoder, rows, 1);
        JOCTET* profile = nullptr;
        unsigned int length = 0;
        // The library allocates the profile with malloc and leaves it to the caller, hence the
        // free after copying.
        if (jpeg_read_icc_profile(&decoder, &profile, &length)) {
            read.profile.assign(profile, profile + length);
            std::free(profile);
        }
        jpeg_finish_decompress(&decoder);
    }
    // Runs after a good read and after an error alike, and releases the library's pools together
    // with the row taken from them.
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    return read;
}

// Serves for errors and warnings alike, with the result as user data. Returning nonzero tells
// libtiff that the message is dealt with, so its global handler is not called as well.
int TiffComplaint(TIFF*, void* user, const char* module, const char* format, va_list arguments)
{
    // Messages longer than 511 characters are cut off by vsnprintf, not written past the buffer.
    char text[512] = {};
    std::vsnprintf(text, sizeof text, format, arguments);
    static_cast<ReferenceRead*>(user)->complaints.push_back(std::string(module ? module : "") + ": " + text);
    return 1;
}

// The main picture and its Exif and GPS directories.
ReferenceRead ReadWithLibtiff(const std::string& path)
{
    ReferenceRead read;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    // The handlers are set in the open options and not globally, so they apply to this file alone
    // and also catch what opening it reports.
    TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffComplaint, &read);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &TiffComplaint, &read);
    TIFF* tiff = TIFFOpenExt(path.c_str(), "r", options);
    TIFFOpenOptionsFree(options);
    if (!tiff) {
        read.complaints.push_back("cannot open the file");
        return read;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    read.width = static_cast<int>(width);
    read.height = static_cast<int>(height);
    // One 32-bit value per pixel, as the RGBA reader needs. The width is widened before
    // multiplying so that the product is not cut to 32 bits.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // The last argument, 0, lets the reader go on after an error, so that further complaints are
    // gathered too.
    if (!TIFFReadRGBAImageOriented(tiff, width, height, pixels.data(), ORIENTATION_TOPLEFT, 0))
        read.complaints.push_back("the picture does not read");
    std::uint32_t length = 0;
    void* profile = nullptr;
    // The profile's memory belongs to the open file, so it is copied before TIFFClose.
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &profile) && profile) {
        const auto* bytes = static_cast<const std::uint8_t*>(profile);
        read.profile.assign(bytes, bytes + length);
    }
    toff_t exif = 0;
    toff_t gps = 0;
    // Both offsets are fetched before either directory is read: reading the Exif directory makes
    // it the current one, and the main picture's GPS tag could no longer be looked up.
    const bool hasExif = TIFFGetField(tiff, TIFFTAG_EXIFIFD, &exif) != 0;
    const bool hasGps = TIFFGetField(tiff, TIFFTAG_GPSIFD, &gps) != 0;
    if (hasExif && !TIFFReadEXIFDirectory(tiff, exif))
        read.complaints.push_back("the Exif directory does not read");
    if (hasGps && !TIFFReadGPSDirectory(tiff, gps))
        read.complaints.push_back("the GPS directory does not read");
    TIFFClose(tiff);
    return read;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// Each format's copy of a photo with and without a colour profile reads in the format's reference library
// whole and without a warning, with the photo's profile where it has one.
TEST(KeptMetadataTest, CopiesReadCleanlyInTheFormatsReferenceLibraries)
{
    // Pairs a format's key with the function that reads it, so the loop below treats the three
    // libraries alike.
    const std::pair<std::string, ReferenceRead (*)(const std::string&)> readers[] = {
        {FormatHelper::FORMAT_JPEG, &ReadWithLibjpeg},
        {FormatHelper::FORMAT_PNG, &ReadWithLibpng},
        {FormatHelper::FORMAT_TIFF, &ReadWithLibtiff}};
    for (const bool profile : {true, false}) {
        Documents documents;
        QTemporaryDir sources;
        // The source is a JPEG in both rounds; the PNG and TIFF copies therefore also show that
        // the profile passes from one format to another.
        const SP<IDovizIded> document =
            documents.Open(profile ? "profiled" : "plain", WritePhoto(sources, "jpg", profile));
        for (const auto& reader : readers) {
            SCOPED_TRACE(reader.first + (profile ? " with a profile" : " without a profile"));
            const std::string path = documents.PathOf(
                "copy." + FormatHelper::GetFormatDescription(reader.first, true).second.extensions.front());
            Export(*document, path, reader.first);
            const ReferenceRead read = reader.second(path);
            EXPECT_TRUE(read.complaints.empty()) << Joined(read.complaints);
            // Turned upright: the photo's orientation 6 stands it on its side.
            EXPECT_EQ(read.width, HEIGHT);
            EXPECT_EQ(read.height, WIDTH);
            EXPECT_EQ(read.profile, profile ? WideGamutProfile() : std::vector<std::uint8_t>());
        }
    }
}

// Every format the table marks writable saves and reads back; the read-only ones (WebP among them) are
// refused before any file is made.
TEST(FormatTableTest, WritableFormatsSaveAndReadOnlyOnesAreRefused)
{
    Documents documents;
    QTemporaryDir sources;
    // The source is a PNG, which is lossless, so its pixels can be asked for exactly in the copies
    // below.
    const SP<IDovizIded> document = documents.Open("formats", WritePhoto(sources, "png", true));
    const std::uint32_t pixels = Checksum(*document->GetDrawer()->GetCurrentFrame());
    // Guards against the table losing its WebP entry, in which case the refusal of that format
    // would go untested without notice.
    bool webpSeen = false;
    for (const FormatHelper::FormatDescription& format : FormatHelper::Formats()) {
        SCOPED_TRACE(format.first);
        const std::string path = documents.PathOf("copy." + format.second.extensions.front());
        SettingsSave settings = SettingsFor(path, format.first);
        settings.metadata = document->GetIOEngine().GetMetadataSettings();
        settings.reportErrors = false;
        webpSeen = webpSeen || format.first == "WEBP";
        if (format.second.cannotWrite) {
            EXPECT_TRUE(format.second.excludeFromSave);
            EXPECT_EQ(document->GetIOEngine().Save(settings), IDovizIdedIOEngine::SAVE_FAILED);
            EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
            // The pattern also finds a partial file under another extension. It relies on the
            // copies of earlier formats being removed at the end of their rounds.
            EXPECT_EQ(QDir(QFileInfo(QString::fromStdString(path)).path()).entryList({"copy*"}).size(), 0);
            continue;
        }
        ASSERT_EQ(document->GetIOEngine().Save(settings), IDovizIdedIOEngine::SAVE_OK);
        if (format.first == FormatHelper::FORMAT_PROJECT) {
            // A project is opened under an id not used before, so the picture has to come from the
            // project file and not from a session folder.
            const SP<IDovizIded> reopened = documents.Open("project-reader", path);
            EXPECT_EQ(Checksum(*reopened->GetDrawer()->GetCurrentFrame()), pixels);
            QFile::remove(QString::fromStdString(path));
            continue;
        }
        const SP<IDovizIded> reopened = documents.Open("reader-" + format.first, path);
        const SP<Proc::IDataVideo> frame = reopened->GetDrawer()->GetCurrentFrame();
        // Width and height are swapped against the source, since its orientation 6 has been
        // applied to the pixels.
        EXPECT_EQ(frame->GetFrameInfo()->width, static_cast<std::uint32_t>(HEIGHT));
        EXPECT_EQ(frame->GetFrameInfo()->height, static_cast<std::uint32_t>(WIDTH));
        // JPEG is lossy, so its size alone is checked; the other formats must give back the same
        // pixels.
        if (format.first != FormatHelper::FORMAT_JPEG) {
            EXPECT_EQ(Checksum(*frame), pixels);
        }
        if (format.second.metadata) {
            EXPECT_EQ(Carried::Of(path).exif["Exif.Image.Artist"], "Ada");
        }
        QFile::remove(QString::fromStdString(path));
    }
    EXPECT_TRUE(webpSeen);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
