/*
 * Tests how image metadata is read, edited and written, using JPEG files made on the spot.
 * EncodeJpeg supplies the picture, WriteCameraMetadata adds tags through exiv2 directly, and
 * ImageMetadata then reads the file; what it writes is checked by reading it again, through the
 * class or through exiv2 as an independent witness. The fixture makes a new folder for each test,
 * so tests may reuse file names. The last test stands outside the fixture, because it needs a
 * process in which no metadata has been used yet.
 */
#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Formats/IFormatFile.h>
#include <MediaCore/Frames/IBlob.h>
#include <MediaCore/Metadata/IImageMetadata.h>
#include <MediaCore/Metadata/ImageMetadata.h>

#include <BaseRuntime/Exceptions/CoreException.h>
#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/SP.h>

#include <Testing/CatchAs.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>
#include <exiv2/exiv2.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using Bytes = std::vector<std::uint8_t>;
using M = IImageMetadata;
using Conf::IFormatCodecVideo;
using Conf::IFormatFile;
using Testing::CatchAs;

// A width x height JPEG of a grey ramp, as FFmpeg's MJPEG encoder writes it.
Bytes EncodeJpeg(int width, int height)
{
    // A failure of FFmpeg at any step gives empty bytes, which the fixture turns into a failed
    // assertion.
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec)
        return Bytes();
    // avcodec_free_context wants the address of a pointer and sets it to null, so the deleter
    // passes the address of its own copy.
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> context(
        avcodec_alloc_context3(codec), [](AVCodecContext* c) { avcodec_free_context(&c); });
    context->width = width;
    context->height = height;
    context->pix_fmt = AV_PIX_FMT_YUVJ420P;
    // avcodec_open2 refuses a video encoder without a time base, even though a single picture has
    // no frame rate.
    context->time_base = AVRational{1, 25};
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return Bytes();

    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(),
                                                       [](AVFrame* f) { av_frame_free(&f); });
    // Size and format have to be set before av_frame_get_buffer, which works out the planes from
    // them.
    frame->width = width;
    frame->height = height;
    frame->format = AV_PIX_FMT_YUVJ420P;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return Bytes();
    for (int plane = 0; plane < 3; ++plane) {
        // The 4:2:0 format stores both colour planes at half the width and height, rounded up: 16
        // x 8 pixels give planes of 8 x 4, and a width of 5 would give 3.
        const int columns = plane == 0 ? width : (width + 1) / 2;
        const int rows = plane == 0 ? height : (height + 1) / 2;
        // A row may take up more bytes than it has columns, hence the step by linesize. Brightness
        // rises from 0 at the left to, for a width of 16, 15 * 255 / 16 = 239 at the right; 128 in
        // the other planes means no colour.
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x)
                frame->data[plane][y * frame->linesize[plane] + x] =
                    static_cast<std::uint8_t>(plane == 0 ? (x * 255) / width : 128);
        }
    }

    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(),
                                                          [](AVPacket* p) { av_packet_free(&p); });
    // The null frame tells the encoder that no more frames will come, so it gives out the packet
    // of the one it has instead of asking for further input.
    if (avcodec_send_frame(context.get(), frame.get()) < 0 ||
        avcodec_send_frame(context.get(), nullptr) < 0 ||
        avcodec_receive_packet(context.get(), packet.get()) < 0)
        return Bytes();
    return Bytes(packet->data, packet->data + packet->size);
}

// Also false when only part of the data was written. Opening for writing empties an existing file,
// so a name can be used again.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

bool WriteFile(const QString& path, const Bytes& data)
{
    return WriteFile(path,
                     QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size())));
}

// A file that cannot be opened gives the same empty result as an empty file.
Bytes ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Bytes();
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// What a camera would have written: orientation 6, 300 ppi, the date taken, a location (in Exif and in
// XMP) and, on request, a thumbnail.
void WriteCameraMetadata(const std::string& path, const Bytes& thumbnail)
{
    const auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    // Begins with an empty set that replaces the Exif data of the file as a whole. On writing,
    // exiv2 adds the pointers to the sub-blocks by itself, Exif.Image.ExifTag and
    // Exif.Image.GPSTag, which the tests on removal have to count in.
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Zelbor";
    exif["Exif.Image.Orientation"] = std::uint16_t(6);
    exif["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.ResolutionUnit"] = std::uint16_t(2);
    exif["Exif.Photo.DateTimeOriginal"] = "2019:05:04 13:02:01";
    exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    // Text assigned to a rational tag is parsed: three ratios for 52 degrees, 31 minutes and 0
    // seconds.
    exif["Exif.GPSInfo.GPSLatitude"] = std::string("52/1 31/1 0/1");
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    exif["Exif.GPSInfo.GPSLongitude"] = std::string("13/1 24/1 0/1");
    // The last arguments are the thumbnail's own resolution, 72 per inch both ways. They become
    // tags of a Thumbnail group, so XResolution then exists twice in the file.
    if (!thumbnail.empty())
        Exiv2::ExifThumb(exif).setJpegThumbnail(thumbnail.data(), static_cast<long>(thumbnail.size()),
                                                Exiv2::URational(72, 1), Exiv2::URational(72, 1), 2);
    image->setExifData(exif);
    Exiv2::XmpData xmp;
    // XMP holds the same place in a form of its own, so removing the location has to deal with
    // both.
    xmp["Xmp.exif.GPSLatitude"] = "52,31.0N";
    xmp["Xmp.exif.GPSLongitude"] = "13,24.0E";
    xmp["Xmp.xmp.Rating"] = "4";
    image->setXmpData(xmp);
    // The file changes here; the setters above worked on the object in memory.
    image->writeMetadata();
}

// Every key the file holds, as exiv2 reads it.
std::set<std::string> KeysInFile(const std::string& path)
{
    // A set, because the tests compare which keys exist and not their values or how often they
    // occur. IPTC data is not collected.
    const auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    std::set<std::string> keys;
    for (const auto& datum : image->exifData())
        keys.insert(datum.key());
    for (const auto& datum : image->xmpData())
        keys.insert(datum.key());
    return keys;
}

// An entry without a text gives a marker that matches no expected value, so the comparison fails
// with a readable message.
std::string TextOf(const Core::Property& entry)
{
    return entry.ChildExists(M::TEXT_VALUE) ? entry[M::TEXT_VALUE].GetString() : "<absent>";
}

// The entries of one group of the file information, by tag name.
std::map<std::string, Core::Property> GroupOf(const Core::Property& info, const std::string& name)
{
    // A missing group gives an empty map. When a tag name occurs twice, emplace keeps the entry
    // that came first, so the image's XResolution wins over the thumbnail's.
    std::map<std::string, Core::Property> entries;
    if (!info.ChildExists(name))
        return entries;
    const Core::Property& group = info[name];
    for (std::size_t i = 0; i < group.Count(); ++i)
        entries.emplace(group[i][M::TAG_NAME].GetString(), group[i]);
    return entries;
}

// The file name travels with the exception as boost error info; get_error_info returns null when
// none was attached.
std::string FilenameOf(const boost::exception& e)
{
    const std::string* value = boost::get_error_info<TagFilename>(e);
    return value ? *value : "<missing>";
}

// Makes a picture of 16 x 8 pixels and a thumbnail of 8 x 4 for each test and hands out files with
// or without metadata. As the sizes differ, a width of 16 can only come from the picture itself.
class ImageMetadataTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on both
    // pictures.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_jpeg = EncodeJpeg(16, 8);
        ASSERT_FALSE(m_jpeg.empty()) << "FFmpeg offers no MJPEG encoder";
        m_thumbnail = EncodeJpeg(8, 4);
        ASSERT_FALSE(m_thumbnail.empty());
    }

    // A JPEG without metadata in the temporary folder.
    std::string PlainJpeg(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed write is
        // reported and the test goes on.
        EXPECT_TRUE(WriteFile(path, m_jpeg));
        return path.toStdString();
    }

    // The thumbnail is off by default; without it GetPreviewImage finds nothing.
    std::string CameraJpeg(const QString& name, bool withThumbnail = false)
    {
        const std::string path = PlainJpeg(name);
        WriteCameraMetadata(path, withThumbnail ? m_thumbnail : Bytes());
        return path;
    }

    // Gives a new object for each call. An exception from ReadFromFile passes on to the test.
    static SP<IImageMetadata> Read(const std::string& path)
    {
        SP<IImageMetadata> metadata(new ImageMetadata());
        metadata->ReadFromFile(path);
        return metadata;
    }

    // Deletes the folder with its files when the fixture is destroyed at the end of the test.
    QTemporaryDir m_dir;
    Bytes m_jpeg;
    Bytes m_thumbnail;
};

// ---------------------------------------------------------------------------------------------------
// Reading

TEST_F(ImageMetadataTest, ReadsTheTagsOfAFile)
{
    // Looks up what WriteCameraMetadata stored. The resolution unit 2 is expected as the PPI
    // constant, exiv2's Photo group answers to BLOCK_RUDID, and the date taken appears a second
    // time among the file times.
    const SP<IImageMetadata> metadata = Read(CameraJpeg("camera.jpg"));
    const struct
    {
        std::string block, subBlock, tag, text;
    } cases[] = {
        {M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION, "6"},
        {M::EXIF, M::BLOCK_IMAGE, M::TAG_XRESOLUTION, "300/1"},
        {M::EXIF, M::BLOCK_IMAGE, M::TAG_YRESOLUTION, "300/1"},
        {M::EXIF, M::BLOCK_IMAGE, M::TAG_RESOLUTION_UOM, M::VAL_RESOLUTION_UOM_PPI},
        {M::EXIF, M::BLOCK_IMAGE, "Make", "Zelbor"},
        {M::EXIF, M::BLOCK_RUDID, "DateTimeOriginal", "2019:05:04 13:02:01"},
        {M::EXIF, M::BLOCK_RUDID, "FNumber", "28/10"},
        {M::EXIF, M::BLOCK_GPS, "GPSLatitudeRef", "N"},
        {M::EXIF, M::BLOCK_GPS, "GPSLatitude", "52/1 31/1 0/1"},
        {M::XMP, "xmp", "Rating", "4"},
        {M::BASE_INFO_FILE_TIME, M::BASE_INFO, M::TAG_DATE_TIME, "2019:05:04 13:02:01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block + "." + c.subBlock + "." + c.tag);
        // A tag that was found is a container named after the tag, with the text and the typed
        // value as children.
        const Core::Property entry = metadata->GetTag(c.block, c.subBlock, c.tag);
        EXPECT_EQ(entry.GetType(), Core::Property::Container);
        EXPECT_EQ(entry.GetName(), c.tag);
        EXPECT_EQ(TextOf(entry), c.text);
    }
}

// Beside its text an entry has a typed value: an integer for the orientation and a ratio for the
// aperture, where 28/10 equals 14/5 while the text stays "28/10".
TEST_F(ImageMetadataTest, TypesSingleNumbers)
{
    const SP<IImageMetadata> metadata = Read(CameraJpeg("camera.jpg"));
    const Core::Property orientation = metadata->GetTag(M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION);
    EXPECT_EQ(orientation[M::VALUE].GetType(), Core::Property::Int);
    EXPECT_EQ(orientation[M::VALUE].GetInt(), 6);
    const Core::Property fNumber = metadata->GetTag(M::EXIF, M::BLOCK_RUDID, "FNumber");
    EXPECT_EQ(fNumber[M::VALUE].GetRatio(), Core::Property::RatioType(14, 5));
    // Several values stay text.
    const Core::Property latitude = metadata->GetTag(M::EXIF, M::BLOCK_GPS, "GPSLatitude");
    EXPECT_EQ(latitude[M::VALUE].GetType(), Core::Property::String);
}

// A tag that cannot be found gives an empty property and no exception, whereas SetTag throws for
// names it does not know.
TEST_F(ImageMetadataTest, AbsentTagsAreEmpty)
{
    const SP<IImageMetadata> camera = Read(CameraJpeg("camera.jpg"));
    const SP<IImageMetadata> plain = Read(PlainJpeg("plain.jpg"));
    const SP<IImageMetadata> fresh(new ImageMetadata());
    // Block, sub-block and tag all have to match: the camera file has an Orientation, but not
    // under BLOCK_RUDID. Its date is found under BLOCK_RUDID and not under exiv2's "Photo".
    const struct
    {
        const char* label;
        SP<IImageMetadata> metadata;
        std::string block, subBlock, tag;
    } cases[] = {
        {"no Exif", plain, M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION},
        {"no date taken", plain, M::BASE_INFO_FILE_TIME, M::BASE_INFO, M::TAG_DATE_TIME},
        {"nothing read", fresh, M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION},
        {"tag of another sub-block", camera, M::EXIF, M::BLOCK_RUDID, M::TAG_ORIENTATION},
        {"exiv2's name of the sub-block", camera, M::EXIF, "Photo", "DateTimeOriginal"},
        {"unknown tag", camera, M::EXIF, M::BLOCK_IMAGE, "NoSuchTag"},
        {"unknown block", camera, "NoSuchBlock", M::BLOCK_IMAGE, M::TAG_ORIENTATION},
        {"file time outside its sub-block", camera, M::BASE_INFO_FILE_TIME, M::BLOCK_IMAGE, M::TAG_DATE_TIME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.metadata->GetTag(c.block, c.subBlock, c.tag).GetType(), Core::Property::Empty);
    }
}

TEST_F(ImageMetadataTest, FileInformationHasTheFileAndItsTags)
{
    const std::string path = CameraJpeg("camera.jpg", true);
    const Core::Property info = Read(path)->GetFileInfo();

    // The six entries describe the file and the picture, not the tags: name, extension, folder,
    // width, height and size in bytes.
    const auto main = GroupOf(info, M::BASE_INFO_MAIN);
    ASSERT_EQ(main.size(), 6u);
    const QFileInfo file(QString::fromStdString(path));
    EXPECT_EQ(TextOf(main.at(IFormatFile::TAG_FILENAME)), "camera.jpg");
    EXPECT_EQ(TextOf(main.at(IFormatFile::TAG_FILE_EXTENSION)), "jpg");
    EXPECT_EQ(TextOf(main.at(IFormatFile::TAG_FILE_PATH)), file.absolutePath().toStdString());
    EXPECT_EQ(main.at(IFormatCodecVideo::TAG_WIDTH)[M::VALUE].GetInt(), 16);
    EXPECT_EQ(main.at(IFormatCodecVideo::TAG_HEIGHT)[M::VALUE].GetInt(), 8);
    EXPECT_EQ(main.at(IFormatFile::TAG_FORMAT_FILE_SIZE)[M::VALUE].GetInt(), file.size());
    EXPECT_EQ(TextOf(main.at(IFormatFile::TAG_FORMAT_FILE_SIZE)), std::to_string(file.size()));
    // GetTag reaches the file information as well, with BASE_INFO as the sub-block.
    EXPECT_EQ(TextOf(Read(path)->GetTag(M::BASE_INFO_MAIN, M::BASE_INFO, IFormatFile::TAG_FORMAT_FILE_SIZE)),
              std::to_string(file.size()));

    // The modification time is laid out like an Exif date, with colons between year, month and
    // day, so both times of this group look alike.
    const auto times = GroupOf(info, M::BASE_INFO_FILE_TIME);
    EXPECT_EQ(TextOf(times.at(IFormatFile::TAG_FILE_MODIFY_TIME)),
              file.lastModified().toString("yyyy:MM:dd HH:mm:ss").toStdString());
    EXPECT_EQ(TextOf(times.at(M::TAG_DATE_TIME)), "2019:05:04 13:02:01");

    const auto exif = GroupOf(info, M::EXIF);
    EXPECT_EQ(TextOf(exif.at("Orientation")), "6");
    EXPECT_EQ(TextOf(exif.at("Make")), "Zelbor");
    EXPECT_EQ(exif.at("DateTimeOriginal")[M::BLOCK_NAME].GetString(), M::BLOCK_RUDID);
    EXPECT_EQ(exif.count("GPSLatitude"), 1u);
    EXPECT_EQ(GroupOf(info, M::XMP).count("Rating"), 1u);

    // The thumbnail repeats the resolution tags; the image's own come first.
    const Core::Property& group = info[M::EXIF];
    // Walks through the group itself, since GroupOf would keep just the first of the two
    // XResolution entries.
    std::vector<std::string> resolutionBlocks;
    for (std::size_t i = 0; i < group.Count(); ++i) {
        if (group[i][M::TAG_NAME].GetString() == M::TAG_XRESOLUTION)
            resolutionBlocks.push_back(group[i][M::BLOCK_NAME].GetString());
    }
    EXPECT_EQ(resolutionBlocks, (std::vector<std::string>{M::BLOCK_IMAGE, "Thumbnail"}));
}

// A kind of metadata that the file lacks has no group at all, rather than an empty one. An object
// that has read nothing lacks the file groups too.
TEST_F(ImageMetadataTest, FileWithoutMetadataHasOnlyTheFileGroups)
{
    const Core::Property info = Read(PlainJpeg("plain.jpg"))->GetFileInfo();
    EXPECT_TRUE(info.ChildExists(M::BASE_INFO_MAIN));
    EXPECT_TRUE(info.ChildExists(M::BASE_INFO_FILE_TIME));
    EXPECT_FALSE(GroupOf(info, M::BASE_INFO_FILE_TIME).count(M::TAG_DATE_TIME));
    EXPECT_FALSE(info.ChildExists(M::EXIF));
    EXPECT_FALSE(info.ChildExists(M::IPTC));
    EXPECT_FALSE(info.ChildExists(M::XMP));

    const SP<IImageMetadata> fresh(new ImageMetadata());
    EXPECT_EQ(fresh->GetFileInfo().Count(), 0u);
    EXPECT_FALSE(fresh->GetPreviewImage());
}

// Memory has no path, so the file name is missing. The size is the number of bytes passed in, and
// the width still comes from the picture.
TEST_F(ImageMetadataTest, ReadsFromMemory)
{
    const std::string path = CameraJpeg("camera.jpg", true);
    const Bytes bytes = ReadFile(QString::fromStdString(path));
    SP<IImageMetadata> metadata(new ImageMetadata());
    metadata->ReadFromMemory(bytes.data(), bytes.size());

    EXPECT_EQ(TextOf(metadata->GetTag(M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION)), "6");
    const auto main = GroupOf(metadata->GetFileInfo(), M::BASE_INFO_MAIN);
    EXPECT_EQ(main.count(IFormatFile::TAG_FILENAME), 0u);
    EXPECT_EQ(main.at(IFormatFile::TAG_FORMAT_FILE_SIZE)[M::VALUE].GetInt(),
              static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(main.at(IFormatCodecVideo::TAG_WIDTH)[M::VALUE].GetInt(), 16);
    const SP<IBlob> preview = metadata->GetPreviewImage();
    ASSERT_TRUE(preview);
    EXPECT_EQ(Bytes(preview->GetData(), preview->GetData() + preview->GetSize()), m_thumbnail);
}

// The metadata written into memory (as sessions keep it) reads back with its tags, its colour profile
// and its thumbnail, without the file information of the photo.
TEST_F(ImageMetadataTest, MetadataInMemoryReadsBackWithProfileAndThumbnail)
{
    const SP<IImageMetadata> photo = Read(CameraJpeg("camera.jpg", true));
    const std::vector<std::uint8_t> profile = {0, 0, 0, 16, 'a', 'c', 's', 'p', 1, 2, 3, 4, 5, 6, 7, 8};
    // Set in the object and not written to camera.jpg, so the restored object can have the profile
    // from the stored bytes alone.
    photo->SetIccProfile(profile);
    const std::vector<std::uint8_t> stored = photo->WriteToMemory();

    SP<IImageMetadata> restored(new ImageMetadata());
    restored->ReadFromMemory(stored.data(), stored.size());
    EXPECT_EQ(TextOf(restored->GetTag(M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION)), "6");
    EXPECT_EQ(restored->GetIccProfile(), profile);
    const SP<IBlob> preview = restored->GetPreviewImage();
    ASSERT_TRUE(preview);
    EXPECT_EQ(Bytes(preview->GetData(), preview->GetData() + preview->GetSize()), m_thumbnail);
    // The stored bytes are not the photo, so their length must not pass for a file size; a whole
    // JPEG in memory does report one, as ReadsFromMemory shows.
    EXPECT_EQ(GroupOf(restored->GetFileInfo(), M::BASE_INFO_MAIN).count(IFormatFile::TAG_FORMAT_FILE_SIZE),
              0u);

    // Nothing to keep reads back as nothing.
    const std::vector<std::uint8_t> empty = ImageMetadata().WriteToMemory();
    SP<IImageMetadata> none(new ImageMetadata());
    none->ReadFromMemory(empty.data(), empty.size());
    EXPECT_TRUE(none->GetIccProfile().empty());
    EXPECT_EQ(none->GetTag(M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION).GetType(), Core::Property::Empty);
}

// Metadata read back from memory is given its file again: the file information then is the one read from
// that file, and the tags stay; of a file that is gone only its name, extension, folder and the size given
// are left; a later file replaces the earlier one's information.
TEST_F(ImageMetadataTest, FileInformationSetForMetadataFromMemory)
{
    const std::string path = CameraJpeg("camera.jpg");
    const Core::Property read = Read(path)->GetFileInfo();
    const std::vector<std::uint8_t> stored = Read(path)->WriteToMemory();
    SP<IImageMetadata> restored(new ImageMetadata());
    restored->ReadFromMemory(stored.data(), stored.size());

    // The size in the first case, 3 x 2, is not that of the picture, 16 x 8: for a file that
    // exists, its own size has to win over the one passed in. The other two cases name a file in a
    // folder that does not exist.
    struct Case
    {
        const char* name;
        std::string file;
        std::uint32_t width;
        std::uint32_t height;
    } const cases[] = {
        {"the file, its own size", path, 3, 2},
        {"gone", m_dir.filePath("gone/photo.png").toStdString(), 40, 30},
        {"gone without a size", m_dir.filePath("gone/photo.png").toStdString(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One object takes all the cases in turn, so leftovers of an earlier file would show: the
        // last case must have lost the 40 x 30 of the one before.
        restored->SetFileInfo(ioPath(c.file), c.width, c.height);
        const Core::Property info = restored->GetFileInfo();
        const auto main = GroupOf(info, M::BASE_INFO_MAIN);
        const QFileInfo file(QString::fromStdString(c.file));
        EXPECT_EQ(TextOf(main.at(IFormatFile::TAG_FILENAME)), file.fileName().toStdString());
        EXPECT_EQ(TextOf(main.at(IFormatFile::TAG_FILE_EXTENSION)), file.suffix().toStdString());
        EXPECT_EQ(TextOf(main.at(IFormatFile::TAG_FILE_PATH)), file.absolutePath().toStdString());
        EXPECT_EQ(TextOf(GroupOf(info, M::EXIF).at("Make")), "Zelbor");
        if (file.exists()) {
            EXPECT_EQ(main, GroupOf(read, M::BASE_INFO_MAIN));
            EXPECT_EQ(GroupOf(info, M::BASE_INFO_FILE_TIME), GroupOf(read, M::BASE_INFO_FILE_TIME));
            continue;
        }
        EXPECT_EQ(main.count(IFormatFile::TAG_FORMAT_FILE_SIZE), 0u);
        EXPECT_EQ(GroupOf(info, M::BASE_INFO_FILE_TIME).count(IFormatFile::TAG_FILE_MODIFY_TIME), 0u);
        if (c.width) {
            EXPECT_EQ(main.at(IFormatCodecVideo::TAG_WIDTH)[M::VALUE].GetInt(), std::int64_t{c.width});
            EXPECT_EQ(main.at(IFormatCodecVideo::TAG_HEIGHT)[M::VALUE].GetInt(), std::int64_t{c.height});
        } else {
            EXPECT_EQ(main.count(IFormatCodecVideo::TAG_WIDTH), 0u);
        }
        // Name, extension and folder make three entries, width and height two more. A size of zero
        // counts as not given and adds nothing.
        EXPECT_EQ(main.size(), c.width ? 5u : 3u);
    }
}

// The preview is byte for byte the JPEG that was embedded. It is not made from the picture, so a
// file without a thumbnail has none.
TEST_F(ImageMetadataTest, EmbeddedPreviewIsTheThumbnail)
{
    const SP<IBlob> preview = Read(CameraJpeg("thumb.jpg", true))->GetPreviewImage();
    ASSERT_TRUE(preview);
    EXPECT_EQ(Bytes(preview->GetData(), preview->GetData() + preview->GetSize()), m_thumbnail);

    EXPECT_FALSE(Read(CameraJpeg("camera.jpg"))->GetPreviewImage());
    EXPECT_FALSE(Read(PlainJpeg("plain.jpg"))->GetPreviewImage());
}

// ---------------------------------------------------------------------------------------------------
// Failures

TEST_F(ImageMetadataTest, UnreadableFilesFailWithTheirName)
{
    const QString text = m_dir.filePath("notes.jpg");
    ASSERT_TRUE(WriteFile(text, QByteArray("not a picture at all")));
    const QString empty = m_dir.filePath("empty.jpg");
    ASSERT_TRUE(WriteFile(empty, QByteArray()));
    // Four ways to fail: no file, text under a picture's extension, a file of zero bytes and a
    // folder.
    const std::string paths[] = {m_dir.filePath("missing.jpg").toStdString(), text.toStdString(),
                                 empty.toStdString(), m_dir.path().toStdString()};

    // One object with good data goes through all the failures, so the check at the end of the loop
    // can tell whether a failed call damaged it.
    const SP<IImageMetadata> metadata = Read(CameraJpeg("camera.jpg"));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto e = CatchAs<Core::CoreException>([&] { metadata->ReadFromFile(path); });
        EXPECT_EQ(FilenameOf(e), path);
        // Writing needs an existing image too: it fails for missing.jpg instead of creating the
        // file.
        const auto w = CatchAs<Core::CoreException>([&] { metadata->WriteToFile(path); });
        EXPECT_EQ(FilenameOf(w), path);
        // What was read before stays.
        EXPECT_EQ(TextOf(metadata->GetTag(M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION)), "6");
    }
}

// Bytes that are no image and a null block are both refused, and the object stays as empty as it
// was.
TEST_F(ImageMetadataTest, UnreadableMemoryFails)
{
    const Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    SP<IImageMetadata> metadata(new ImageMetadata());
    CatchAs<Core::CoreException>([&] { metadata->ReadFromMemory(garbage.data(), garbage.size()); });
    CatchAs<Core::CoreException>([&] { metadata->ReadFromMemory(nullptr, 0); });
    EXPECT_EQ(metadata->GetFileInfo().Count(), 0u);
}

// The rows cover names that are not known, a value that does not parse as the tag's type, and a
// block that describes the file and cannot be edited. "upright" was aimed at the orientation,
// which must still be 6: a failed call leaves the old value in place.
TEST_F(ImageMetadataTest, SettingAnUnfitTagFails)
{
    const SP<IImageMetadata> metadata = Read(CameraJpeg("camera.jpg"));
    const struct
    {
        const char* label;
        std::string block, subBlock, tag, value;
    } cases[] = {
        {"unknown Exif tag", M::EXIF, M::BLOCK_IMAGE, "NoSuchTag", "1"},
        {"unknown Exif sub-block", M::EXIF, "NoSuchBlock", M::TAG_ORIENTATION, "1"},
        {"not a number", M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION, "upright"},
        {"unknown XMP prefix", M::XMP, "nosuchprefix", "Rating", "1"},
        {"unknown IPTC data set", M::IPTC, "Application2", "NoSuchDataSet", "x"},
        {"file information", M::BASE_INFO_MAIN, M::BASE_INFO, IFormatFile::TAG_FILENAME, "x.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CatchAs<Core::CoreException>([&] { metadata->SetTag(c.block, c.subBlock, c.tag, c.value); });
    }
    EXPECT_EQ(TextOf(metadata->GetTag(M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION)), "6");
}

// ---------------------------------------------------------------------------------------------------
// Editing and writing back

TEST_F(ImageMetadataTest, SetTagsSurviveWritingBack)
{
    const std::string path = CameraJpeg("camera.jpg");
    const SP<IImageMetadata> metadata = Read(path);
    // Texts are UTF-8, with bytes beyond ASCII written as escapes. The user comment breaks off
    // after \x9F because a hex escape takes in all hex digits that follow it; the "e" behind it
    // would become part of the number.
    const struct
    {
        std::string block, subBlock, tag, value;
    } cases[] = {
        {M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION, M::VAL_ORIENTATION_NORMAL},
        {M::EXIF, M::BLOCK_IMAGE, M::TAG_XRESOLUTION, "72/1"},
        {M::EXIF, M::BLOCK_IMAGE, M::TAG_ARTIST, "J\xC3\xBCrgen M\xC3\xBCller"},
        {M::EXIF, M::BLOCK_IMAGE, M::TAG_IMAGE_DESCRIPTION, "A walk"},
        {M::EXIF, M::BLOCK_IMAGE, M::TAG_SOFTWARE, "Glimmora"},
        // Not plain ASCII: stored as Unicode.
        {M::EXIF, M::BLOCK_RUDID, M::TAG_USER_COMMENT,
         "Sch\xC3\xB6ne Stra\xC3\x9F"
         "e \xE2\x80\x94 A walk"},
        {M::EXIF, M::BLOCK_GPS, "GPSLatitudeRef", "S"},
        {M::IPTC, "Application2", "Caption", "By the river"},
        {M::XMP, "dc", "format", "image/jpeg"},
    };
    for (const auto& c : cases)
        metadata->SetTag(c.block, c.subBlock, c.tag, c.value);
    metadata->WriteToFile(path);

    const SP<IImageMetadata> reread = Read(path);
    // The edited object shows that SetTag took effect, the second one that the value reached the
    // file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block + "." + c.subBlock + "." + c.tag);
        EXPECT_EQ(TextOf(metadata->GetTag(c.block, c.subBlock, c.tag)), c.value);
        EXPECT_EQ(TextOf(reread->GetTag(c.block, c.subBlock, c.tag)), c.value);
    }
    EXPECT_EQ(TextOf(reread->GetTag(M::EXIF, M::BLOCK_IMAGE, "Make")), "Zelbor");

    // Other programs read the comment as Unicode, under exiv2's own key.
    const auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    const auto comment = image->exifData().findKey(Exiv2::ExifKey("Exif.Photo.UserComment"));
    ASSERT_NE(comment, image->exifData().end());
    // CommentValue is exiv2's type for this tag and knows the character set of the text. The cast
    // gives null for a value of another type, hence the assertion before it is used.
    const auto* value = dynamic_cast<const Exiv2::CommentValue*>(&comment->value());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->charsetId(), Exiv2::CommentValue::unicode);
}

TEST_F(ImageMetadataTest, RemovingTheLocationKeepsTheRest)
{
    const std::string path = CameraJpeg("camera.jpg");
    // The keys before the edit are the base for the expected result. The assertions make sure that
    // a location exists in both forms; without one the test could pass although nothing was
    // removed.
    const std::set<std::string> before = KeysInFile(path);
    ASSERT_TRUE(before.count("Exif.GPSInfo.GPSLatitude"));
    ASSERT_TRUE(before.count("Xmp.exif.GPSLatitude"));

    const SP<IImageMetadata> metadata = Read(path);
    metadata->RemoveGPSInfo();
    // The tag is gone from the object at once, before anything is written.
    EXPECT_EQ(metadata->GetTag(M::EXIF, M::BLOCK_GPS, "GPSLatitude").GetType(), Core::Property::Empty);
    metadata->WriteToFile(path);

    std::set<std::string> expected;
    // rfind with position 0 asks whether the key starts with the text. The XMP prefix ends in
    // "GPS" without a dot, because those tags sit beside others in Xmp.exif. Exif.Image.GPSTag is
    // the pointer to the GPS block and has to go with it.
    for (const std::string& key : before) {
        if (key.rfind("Exif.GPSInfo.", 0) != 0 && key.rfind("Xmp.exif.GPS", 0) != 0 &&
            key != "Exif.Image.GPSTag")
            expected.insert(key);
    }
    EXPECT_EQ(KeysInFile(path), expected);
    EXPECT_TRUE(expected.count("Exif.Image.Orientation"));
    EXPECT_TRUE(expected.count("Xmp.xmp.Rating"));
    EXPECT_EQ(TextOf(Read(path)->GetTag(M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION)), "6");
}

TEST_F(ImageMetadataTest, RemoveTagsByBlockSubBlockTagAndKeepList)
{
    const std::string path = CameraJpeg("camera.jpg");
    // The keep list uses the names of this class, so "Exif.Rudid.FNumber" protects what exiv2
    // calls Exif.Photo.FNumber, and "Exif.GPSInfo" protects a whole sub-block. The keys in gone
    // are exiv2's. A pointer goes with its block: ExifTag disappears when the photo sub-block is
    // removed, but stays in the last case, where FNumber is kept.
    const struct
    {
        const char* label;
        std::string block, subBlock, tag;
        std::vector<std::string> keep;
        std::set<std::string> gone;
    } cases[] = {
        {"one tag", M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION, {}, {"Exif.Image.Orientation"}},
        {"a sub-block",
         M::EXIF,
         M::BLOCK_GPS,
         "",
         {},
         {"Exif.GPSInfo.GPSLatitudeRef", "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLongitudeRef",
          "Exif.GPSInfo.GPSLongitude", "Exif.Image.GPSTag"}},
        {"the photo sub-block by its own name",
         M::EXIF,
         M::BLOCK_RUDID,
         "",
         {},
         {"Exif.Photo.DateTimeOriginal", "Exif.Photo.FNumber", "Exif.Image.ExifTag"}},
        {"everything but what is kept",
         "",
         "",
         "",
         {"Exif.Image.Orientation", "Exif.Rudid.FNumber", "Exif.GPSInfo"},
         {"Exif.Image.Make", "Exif.Image.XResolution", "Exif.Image.YResolution", "Exif.Image.ResolutionUnit",
          "Exif.Photo.DateTimeOriginal", "Xmp.exif.GPSLatitude", "Xmp.exif.GPSLongitude", "Xmp.xmp.Rating"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::set<std::string> before = KeysInFile(path);
        const SP<IImageMetadata> metadata = Read(path);
        metadata->RemoveTags(c.block, c.subBlock, c.tag, c.keep);
        const QString copy = m_dir.filePath("copy.jpg");
        // QFile::copy does not overwrite, so the copy from the case before has to go first. The
        // source is not written to, and each case begins with the full set of tags.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(QString::fromStdString(path), copy));
        // The target still holds all the tags. Those removed from the object must vanish there, so
        // writing has to replace the metadata and not merge it.
        metadata->WriteToFile(copy.toStdString());

        std::set<std::string> expected;
        for (const std::string& key : before) {
            if (!c.gone.count(key))
                expected.insert(key);
        }
        // Comparing whole sets catches a tag that stayed as well as one that was removed without
        // being asked for.
        EXPECT_EQ(KeysInFile(copy.toStdString()), expected);
    }
}

// Setting and removing are both tried on the clone, and the original must keep its values. File
// information and thumbnail have to come along with the clone.
TEST_F(ImageMetadataTest, ClonesAreIndependent)
{
    const SP<IImageMetadata> original = Read(CameraJpeg("camera.jpg", true));
    const SP<IImageMetadata> clone = original->Clone();
    clone->SetTag(M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION, M::VAL_ORIENTATION_NORMAL);
    clone->RemoveGPSInfo();

    EXPECT_EQ(TextOf(original->GetTag(M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION)), "6");
    EXPECT_EQ(TextOf(original->GetTag(M::EXIF, M::BLOCK_GPS, "GPSLatitudeRef")), "N");
    EXPECT_EQ(TextOf(clone->GetTag(M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION)), "1");
    EXPECT_EQ(clone->GetFileInfo()[M::BASE_INFO_MAIN], original->GetFileInfo()[M::BASE_INFO_MAIN]);
    EXPECT_TRUE(clone->GetPreviewImage());
}

// True while the metadata module (exiv2's side of the metadata) is mapped into this process.
bool MetadataModuleMapped()
{
    // Asks for the module and not for exiv2 itself, which this test program also uses directly.
    const std::string path = (Core::GetLibraryPath(Core::SysPathLibraries) /
                              ioPath(std::string("lib") + ImageMetadata::MODULE_NAME + ".so"))
                                 .utf8string();
    // RTLD_NOLOAD asks without loading: the handle is null unless the library is already in the
    // process. A handle counts as one more reference, so dlclose has to give it back.
    void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (module)
        ::dlclose(module);
    return module != nullptr;
}

// Metadata objects are made at start (the empty metadata of a document to come); exiv2 is mapped only
// once one is really used. A suite of its own: it runs in a process where no metadata was used before.
TEST(ImageMetadataModuleTest, OpensTheModuleAtTheFirstUseOnly)
{
    // Once the module is mapped, nothing can be said about when it was opened. The skip leaves the
    // test at this point.
    if (MetadataModuleMapped())
        GTEST_SKIP() << "an earlier test of this process has used metadata";

    const SP<IImageMetadata> fresh(new ImageMetadata());
    // Cloning an empty object and asking for its profile or preview must be answered without
    // opening the module.
    const SP<IImageMetadata> clone = fresh->Clone();
    EXPECT_TRUE(fresh->GetIccProfile().empty());
    EXPECT_FALSE(clone->GetPreviewImage());
    EXPECT_FALSE(MetadataModuleMapped());

    // Storing something needs the module, so this is the call that has to open it.
    fresh->SetIccProfile(Bytes{1, 2, 3});
    EXPECT_TRUE(MetadataModuleMapped());
    // From here on a clone has to carry content with it, which the clone made above did not have
    // to.
    EXPECT_EQ(fresh->Clone()->GetIccProfile(), (Bytes{1, 2, 3}));
    // The clone made before the first use stays empty and works like any other.
    EXPECT_TRUE(clone->GetIccProfile().empty());
    EXPECT_EQ(clone->GetFileInfo().Count(), 0u);
    EXPECT_EQ(clone->GetTag(M::EXIF, M::BLOCK_IMAGE, M::TAG_ORIENTATION).GetType(), Core::Property::Empty);
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
