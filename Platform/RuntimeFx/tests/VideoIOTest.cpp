// The picture readers of the video input/output effect, created as the image loader creates them:
// through the runtime's registry and effect factory.

#include <RuntimeFx/Registrator.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectFaceDetection.h>
#include <PictureParams/SettingsEffectVideoIO.h>

#include <MediaRuntime/Effects/EffectFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>

#include <MediaCore/AvHelpers/AvPixelFormats.h>
#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Effects/IEffectVideoIO.h>
#include <MediaCore/Frames/Blob.h>
#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/Metadata/ImageMetadata.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>

#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Progress/PerformanceTimer.h>

#include <gtest/gtest.h>
#include <tiffio.h>
#include <boost/exception/get_error_info.hpp>
#include <exiv2/exiv2.hpp>

extern "C" {
#include <libswscale/swscale.h>
}

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace {

using namespace Zelbor::Proc;
using Bytes = std::vector<std::uint8_t>;

// The sides halve into quadrants of 16 by 12 pixels. The height is a multiple of neither 16 nor 5,
// so the TIFF tiles and strips written further down end in partly filled ones.
constexpr int WIDTH = 32;
constexpr int HEIGHT = 24;
// PNG and BMP store whole dots per metre, so the value cannot be exact: 5906 * 0.0254 gives
// 150.01, and the checks against DPI allow a difference of 1.
constexpr int DOTS_PER_METRE = 5906;  // 150 dots per inch
constexpr std::int64_t DPI = 150;

// The quadrants of the test picture, left to right and top to bottom.
const std::array<QColor, 4> QUADRANTS = {QColor(220, 30, 30), QColor(30, 200, 40), QColor(20, 40, 210),
                                         QColor(250, 250, 250)};

// An exception without a TagDescription gives an empty text, which the damage tests count as a
// failure.
std::string DescriptionOf(const boost::exception& e)
{
    const std::string* description = boost::get_error_info<TagDescription>(e);
    return description ? *description : std::string();
}

QImage MakePicture()
{
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    for (int y = 0; y < HEIGHT; ++y) {
        // The lower half adds 2 to the index and the right half adds 1: pixel (20, 5) gives 0 + 1,
        // the green quadrant. ExpectPicture repeats the formula, so both must change together.
        for (int x = 0; x < WIDTH; ++x)
            image.setPixelColor(x, y, QUADRANTS[(y < HEIGHT / 2 ? 0 : 2) + (x < WIDTH / 2 ? 0 : 1)]);
    }
    // The encoders write this density into the file, where the format test expects to find it
    // again as 150 dpi.
    image.setDotsPerMeterX(DOTS_PER_METRE);
    image.setDotsPerMeterY(DOTS_PER_METRE);
    return image;
}

Bytes Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Full quality keeps the JPEG loss within the tolerance the format cases grant; the pixels of
    // the lossless formats do not depend on it.
    writer.setQuality(100);
    // A fatal ASSERT needs a void function, so a failed write is recorded here and the test goes
    // on with whatever bytes there are.
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return Bytes(bytes.begin(), bytes.end());
}

// The file is closed when the local QFile goes out of scope, so the bytes are on disk before the
// caller opens the path. A failed open ends this helper, not the calling test.
void WriteFile(const std::string& path, const Bytes& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

Bytes ReadBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

// The frame as RGB rows, whatever its pixel format.
Bytes ToRgb(const IDataVideo& frame)
{
    const Conf::FrameInfo& info = *frame.GetFrameInfo();
    const int width = static_cast<int>(info.width);
    const int height = static_cast<int>(info.height);
    // Source and target have the same size, so only the format changes. SWS_POINT takes the
    // nearest sample instead of blending neighbours, which would mix colours where two quadrants
    // meet.
    SwsContext* scaler = sws_getContext(
        width, height, static_cast<AVPixelFormat>(ToFFmpegPixelFormat(frame.GetPixelFormat())), width, height,
        AV_PIX_FMT_RGB24, SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    EXPECT_NE(scaler, nullptr);
    // The rows are packed without padding, 96 bytes for a width of 32; ExpectPicture computes its
    // pixel offsets from that.
    Bytes rgb(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* planes[IDataVideo::MAX_PLANES] = {};
    std::int32_t strides[IDataVideo::MAX_PLANES] = {};
    frame.GetPlanes(planes, strides);
    std::uint8_t* target[4] = {rgb.data()};
    int targetStride[4] = {width * 3};
    int lines[IDataVideo::MAX_PLANES] = {};
    std::copy(std::begin(strides), std::end(strides), std::begin(lines));
    sws_scale(scaler, planes, lines, 0, height, target, targetStride);
    sws_freeContext(scaler);
    return rgb;
}

// Every pixel lies within tolerance of its quadrant's colour.
void ExpectPicture(const IDataVideo& frame, int tolerance)
{
    // The size must be right before the loop below indexes the RGB rows by WIDTH and HEIGHT: a
    // smaller frame would be read past its end.
    ASSERT_EQ(frame.GetFrameInfo()->width, static_cast<std::uint32_t>(WIDTH));
    ASSERT_EQ(frame.GetFrameInfo()->height, static_cast<std::uint32_t>(HEIGHT));
    const Bytes rgb = ToRgb(frame);
    // Keeping the largest deviation gives one failure message instead of one for each of the 768
    // pixels. Expected (220, 30, 30) and found (215, 33, 30) counts as 5.
    int worst = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const QColor& expected = QUADRANTS[(y < HEIGHT / 2 ? 0 : 2) + (x < WIDTH / 2 ? 0 : 1)];
            const std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * WIDTH + x) * 3];
            worst = std::max({worst, std::abs(pixel[0] - expected.red()),
                              std::abs(pixel[1] - expected.green()), std::abs(pixel[2] - expected.blue())});
        }
    }
    EXPECT_LE(worst, tolerance);
}

// Edits an existing file in place, so WriteFile has to come first. The old metadata is read before
// the tags are set, so that writing back keeps the other entries.
void WriteExif(const std::string& path, int orientation, int resolution)
{
    auto image = Exiv2::ImageFactory::open(path, false);
    ASSERT_TRUE(image.get() != nullptr);
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
    // The tag is a rational, which is why the test reads 300 back as the text "300/1". The unit 2
    // set below means inches.
    exif["Exif.Image.XResolution"] = Exiv2::URational(resolution, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational(resolution, 1);
    exif["Exif.Image.ResolutionUnit"] = static_cast<std::uint16_t>(2);
    image->writeMetadata();
}

std::string TextOf(const IImageMetadata& metadata, const std::string& tag)
{
    const Core::Property entry = metadata.GetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, tag);
    return entry.ChildExists(IImageMetadata::TEXT_VALUE) ? entry[IImageMetadata::TEXT_VALUE].GetString()
                                                         : std::string();
}

// A missing tag gives 0, which fails the comparisons with 150 and 300 instead of ending the test
// with a lookup error.
std::int64_t DpiOf(const Conf::IFormatCodecVideo& codec, const std::string& tag)
{
    return codec.HasTag(tag) ? codec.GetProperty()[tag].GetInt() : 0;
}

// The runtime with the readers registered as the runtime's own effects.
class VideoIOTest : public ::testing::Test
{
protected:
    // gtest makes a new fixture for each test, so settings and readers do not carry over. A fatal
    // failure here keeps the test body from running, so nothing is written without a valid
    // directory.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_frames.reset(new FactoryDataVideo);
        m_registry.reset(new EffectRegistry);
        Registrator(m_registry->CreateRegistrar(EffectRegistry::RUNTIME_PLUGIN).get());
        m_effects.reset(new EffectFactory(m_registry, m_frames));
    }

    std::string PathOf(const std::string& name) const
    {
        // Builds the path only and creates no file, so it also serves for names that must be
        // missing. The files go away with m_dir.
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

    SP<IEffectVideoIO> Create(const std::string& implName) const
    {
        SP<IOneInputEffectVideo> effect =
            m_effects->CreateOneInputEffect(SettingsEffectVideoIO::CLASS_ID, implName, SP<IRefCountable>());
        // Both pointers refer to one object, which relies on the reference count living in the
        // object itself. An effect of another type gives null and a recorded failure.
        SP<IEffectVideoIO> videoIO(dynamic_cast<IEffectVideoIO*>(effect.get()));
        EXPECT_TRUE(videoIO);
        return videoIO;
    }

    // Reads the file as the image loader does; the frame it gave.
    SP<IDataVideo> ReadFile(const SP<IEffectVideoIO>& effect, const std::string& path,
                            const SP<IImageMetadata>& metadata) const
    {
        // Settings and metadata must be in place before Process, which does the reading. The
        // metadata may be null, as several tests pass it; an exception from Process goes on to the
        // caller.
        effect->SetSettings(SettingsEffectVideoIO(SettingsEffectVideoIO::OPERATION_READ, path));
        effect->SetMetadata(metadata);
        SP<IDataVideo> frame;
        effect->Process(frame);
        return frame;
    }

    // Reads data held in memory as the image loader does.
    SP<IDataVideo> ReadBlob(const SP<IEffectVideoIO>& effect, const Bytes& bytes) const
    {
        // No metadata is set here, so a reader used with ReadFile before still has the object it
        // was given then.
        effect->SetBlob(SP<IBlob>(new Blob(bytes)));
        effect->SetSettings(SettingsEffectVideoIO(SettingsEffectVideoIO::OPERATION_READ, std::string()));
        SP<IDataVideo> frame;
        effect->Process(frame);
        return frame;
    }

    QTemporaryDir m_dir;
    SP<FactoryDataVideo> m_frames;
    SP<EffectRegistry> m_registry;
    SP<EffectFactory> m_effects;
};

TEST_F(VideoIOTest, RegistersTheFFmpegReaderFirstAndTheRawReader)
{
    // The order of the names matters, not just their presence: the first one is what
    // ImplNames::DEFAULT must lead to, as the statistic's name proves next.
    EXPECT_EQ(m_effects->GetImplementationNames(SettingsEffectVideoIO::CLASS_ID),
              (std::vector<std::string>{ImplNames::FFMPEG, ImplRudidNames::RAW}));
    const Core::Property statistic = Create(ImplNames::DEFAULT)->GetStatistic();
    EXPECT_EQ(statistic[Core::PerformanceTimer::IMPL_NAME].GetString(),
              SettingsEffectVideoIO::CLASS_ID + "_" + ImplNames::FFMPEG);
}

struct FormatCase
{
    const char* qtFormat;
    const char* extension;
    // The decoder's name in FFmpeg, which can differ from the format's: a JPEG picture reports
    // "mjpeg".
    std::string codecId;
    // The largest deviation allowed in a colour channel, of 255 levels: 0 for the lossless
    // formats, 12 for JPEG.
    int tolerance;
};

// Without this overload gtest would print the bytes of the struct when a case fails.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.qtFormat;
}

class VideoIOFormatTest : public VideoIOTest, public ::testing::WithParamInterface<FormatCase>
{
};

// The file path fills the codec description and the caller's metadata; data in memory decodes the same.
TEST_P(VideoIOFormatTest, DecodesFilesAndDataInMemory)
{
    const FormatCase& c = GetParam();
    const Bytes bytes = Encode(MakePicture(), c.qtFormat);
    const std::string path = PathOf(std::string("picture.") + c.extension);
    WriteFile(path, bytes);

    const SP<IEffectVideoIO> reader = Create(ImplNames::FFMPEG);
    SP<IImageMetadata> metadata(new ImageMetadata);
    const SP<IDataVideo> frame = ReadFile(reader, path, metadata);
    ASSERT_TRUE(frame);
    ExpectPicture(*frame, c.tolerance);
    SP<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    // The description comes from the picture just read, so this has to follow ReadFile on the same
    // reader.
    reader->UpdateFormatCodec(codec);
    EXPECT_EQ(codec->GetCodecId(), c.codecId);
    EXPECT_EQ(codec->GetFrameInfo(), *frame->GetFrameInfo());
    EXPECT_EQ(codec->GetPixelFormat(), frame->GetPixelFormat());
    EXPECT_NEAR(DpiOf(*codec, Conf::IFormatCodecVideo::TAG_DPI_X), DPI, 1);
    EXPECT_NEAR(DpiOf(*codec, Conf::IFormatCodecVideo::TAG_DPI_Y), DPI, 1);
    EXPECT_GT(metadata->GetFileInfo().Count(), 0u);

    // A second reader takes the memory path, so nothing left from the file read can help it. Equal
    // pixel formats mean that callers get the same kind of frame from both sources.
    const SP<IDataVideo> fromMemory = ReadBlob(Create(ImplNames::DEFAULT), bytes);
    ASSERT_TRUE(fromMemory);
    EXPECT_EQ(fromMemory->GetPixelFormat(), frame->GetPixelFormat());
    ExpectPicture(*fromMemory, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    GeneratedPictures, VideoIOFormatTest,
    ::testing::Values(FormatCase{"png", "png", "png", 0}, FormatCase{"jpeg", "jpg", "mjpeg", 12},
                      FormatCase{"bmp", "bmp", "bmp", 0}, FormatCase{"tiff", "tif", "tiff", 0}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.extension; });

// 16-bit samples are no pixel format of the runtime: they come as 8-bit RGB24, or BGRA with alpha.
TEST_F(VideoIOTest, DeepPicturesComeAsEightBitFrames)
{
    for (const auto& c : {std::make_pair(QImage::Format_RGBX64, PIX_FMT_RGB24),
                          std::make_pair(QImage::Format_RGBA64, PIX_FMT_BGRA)}) {
        const SP<IDataVideo> frame =
            ReadBlob(Create(ImplNames::DEFAULT), Encode(MakePicture().convertToFormat(c.first), "png"));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetPixelFormat(), c.second);
        // Going to 16 bits and back may shift a level: 220 becomes 220 * 257 = 56540, and dividing
        // that by 256 with rounding gives 221, while dividing by 257 gives 220.
        ExpectPicture(*frame, 1);
    }
}

TEST_F(VideoIOTest, ExifOrientationAndResolutionReachTheMetadataAndTheCodec)
{
    const std::string path = PathOf("turned.jpg");
    WriteFile(path, Encode(MakePicture(), "jpeg"));
    // 300 differs from the 150 dpi the encoder stored, so the codec's value shows which source it
    // came from. Orientation 6 is a quarter turn: a reader that applied it would return a frame 24
    // wide.
    WriteExif(path, 6, 300);

    const SP<IEffectVideoIO> reader = Create(ImplNames::FFMPEG);
    SP<IImageMetadata> metadata(new ImageMetadata);
    const SP<IDataVideo> frame = ReadFile(reader, path, metadata);
    ASSERT_TRUE(frame);
    // The frame is as stored: turning it upright is the loader's step.
    EXPECT_EQ(frame->GetFrameInfo()->width, static_cast<std::uint32_t>(WIDTH));
    EXPECT_EQ(TextOf(*metadata, IImageMetadata::TAG_ORIENTATION), "6");
    EXPECT_EQ(TextOf(*metadata, IImageMetadata::TAG_XRESOLUTION), "300/1");
    EXPECT_EQ(TextOf(*metadata, IImageMetadata::TAG_RESOLUTION_UOM), IImageMetadata::VAL_RESOLUTION_UOM_PPI);
    // Left null on purpose, unlike in the other tests: UpdateFormatCodec has to create the
    // description itself.
    SP<Conf::IFormatCodecVideo> codec;
    reader->UpdateFormatCodec(codec);
    ASSERT_TRUE(codec);
    // The Exif resolution wins over the JFIF density of the same file.
    EXPECT_EQ(DpiOf(*codec, Conf::IFormatCodecVideo::TAG_DPI_X), 300);
    EXPECT_EQ(DpiOf(*codec, Conf::IFormatCodecVideo::TAG_DPI_Y), 300);
}

TEST_F(VideoIOTest, DataInMemoryLeavesTheMetadataOfTheCallerAlone)
{
    const std::string path = PathOf("photo.jpg");
    WriteFile(path, Encode(MakePicture(), "jpeg"));
    // Orientation 8 appears in the photo alone, so if reading the untagged preview replaced or
    // cleared the photo's entries, the last check would show it.
    WriteExif(path, 8, 72);
    SP<IImageMetadata> photo(new ImageMetadata);
    photo->ReadFromFile(path);

    // A preview without tags, read with the photo's metadata object handed over elsewhere.
    const SP<IEffectVideoIO> reader = Create(ImplNames::DEFAULT);
    ASSERT_TRUE(ReadBlob(reader, Encode(MakePicture(), "png")));
    EXPECT_EQ(TextOf(*photo, IImageMetadata::TAG_ORIENTATION), "8");
}

TEST_F(VideoIOTest, PicturesWithoutAnFFmpegContainerAreReadWithQt)
{
    const std::string path = PathOf("icon.ico");
    WriteFile(path, Encode(MakePicture(), "ico"));
    const SP<IEffectVideoIO> reader = Create(ImplNames::FFMPEG);
    const SP<IDataVideo> frame = ReadFile(reader, path, SP<IImageMetadata>());
    ASSERT_TRUE(frame);
    ExpectPicture(*frame, 0);
    SP<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    reader->UpdateFormatCodec(codec);
    // The reader asked for by its FFmpeg name returns exact pixels but names no codec, which is
    // how a caller can tell that FFmpeg did not decode the picture.
    EXPECT_EQ(codec->GetCodecId(), Conf::IFormatCodec::CODEC_ID_NONE);
}

TEST_F(VideoIOTest, RawReaderRefusesOtherPictures)
{
    // The name has a raw extension but the content is a PNG, so a reader that trusted the
    // extension would wrongly accept it. The content is then refused from memory too.
    const std::string path = PathOf("IMG_1.CR2");
    WriteFile(path, Encode(MakePicture(), "png"));
    const SP<IEffectVideoIO> reader = Create(ImplRudidNames::RAW);
    SP<IImageMetadata> metadata(new ImageMetadata);
    EXPECT_THROW(ReadFile(reader, path, metadata), EffectException);
    EXPECT_THROW(ReadBlob(reader, ReadBytes(path)), EffectException);
    SP<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    reader->UpdateFormatCodec(codec);
    // After a failed read the codec tag is absent, not set to CODEC_ID_NONE as for the icon above.
    EXPECT_FALSE(codec->HasTag(Conf::IFormatCodec::TAG_CODEC_ID));
}

TEST_F(VideoIOTest, RawReaderDecodesThePictureADngCarries)
{
    // A TIFF marked as DNG whose Exif thumbnail is the largest picture it carries.
    const std::string path = PathOf("photo.dng");
    // Three sizes keep the pictures apart: 8 by 8 for the TIFF itself, 32 by 24 for the test
    // picture and 64 by 48 for the thumbnail. The size of the frame therefore tells which one was
    // decoded.
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(QColor(10, 10, 10));
    WriteFile(path, Encode(small, "tiff"));
    {
        // The block ends the life of the Exiv2 image before the reader opens the same file.
        auto image = Exiv2::ImageFactory::open(path, false);
        image->readMetadata();
        image->exifData()["Exif.Image.DNGVersion"] = "1 4 0 0";
        const QImage preview = MakePicture().scaled(WIDTH * 2, HEIGHT * 2);
        const Bytes jpeg = Encode(preview, "jpeg");
        Exiv2::ExifThumb(image->exifData()).setJpegThumbnail(jpeg.data(), static_cast<long>(jpeg.size()));
        image->writeMetadata();
    }
    const SP<IDataVideo> frame = ReadFile(Create(ImplRudidNames::RAW), path, SP<IImageMetadata>());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetFrameInfo()->width, static_cast<std::uint32_t>(WIDTH * 2));
    EXPECT_EQ(frame->GetFrameInfo()->height, static_cast<std::uint32_t>(HEIGHT * 2));
}

TEST_F(VideoIOTest, SettingsThatReadNothingFail)
{
    const SP<IEffectVideoIO> reader = Create(ImplNames::FFMPEG);
    SP<IDataVideo> frame;
    // EXPECT_THROW cannot look at the description, so the texts are checked in a catch block. FAIL
    // returns from the test when nothing is thrown.
    try {
        reader->Process(frame);
        FAIL() << "nothing thrown";
    } catch (const EffectException& e) {
        EXPECT_EQ(DescriptionOf(e), "Settings required");
    }
    reader->SetSettings(SettingsEffectVideoIO(SettingsEffectVideoIO::OPERATION_WRITE, PathOf("out.png")));
    try {
        reader->Process(frame);
        FAIL() << "nothing thrown";
    } catch (const EffectException& e) {
        EXPECT_EQ(DescriptionOf(e), "Writing pictures is not available");
    }
    EXPECT_FALSE(frame);
    EXPECT_THROW(ReadFile(reader, PathOf("missing.png"), SP<IImageMetadata>()), EffectException);
    // The path exists but is a directory, so checking for existence alone would not catch it.
    EXPECT_THROW(ReadFile(reader, m_dir.path().toStdString(), SP<IImageMetadata>()), EffectException);
    // The wrong settings class must be refused by SetSettings itself, before Process is called.
    EXPECT_THROW(reader->SetSettings(SettingsEffectFaceDetection(std::string())), std::bad_cast);
}

// A TIFF picture of inks made from the test picture: 8 or 16 bits per sample, chunky or planar, in strips
// or tiles, with an ink set or a colour profile.
struct CmykCase
{
    std::string name;
    int bits;
    // Each ink lies in a plane of its own; otherwise the four samples of a pixel follow one
    // another.
    bool planar;
    bool tiled;
    bool inkSet;
    bool profile;
};

void PrintTo(const CmykCase& c, std::ostream* os)
{
    *os << c.name;
}

// The inks are worked out once for the whole picture and then packed into tiles or rows. The tags
// that describe the layout have to be set before the first pixel data is written.
void WriteCmykTiff(const std::string& path, const CmykCase& c)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, WIDTH);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, HEIGHT);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, c.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, c.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    if (c.inkSet)
        TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
    if (c.profile) {
        // Any bytes do: no colour conversion is made.
        const std::vector<std::uint8_t> profile(128, 7);
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(profile.size()), profile.data());
    }
    // The inks of each pixel: K from the brightest channel, C, M and Y from what each channel lacks.
    const QImage picture = MakePicture();
    std::vector<std::array<int, 4>> inks(static_cast<std::size_t>(WIDTH) * HEIGHT);
    // The full ink value: 255 for 8 bits, 65535 for 16.
    const int top = (1 << c.bits) - 1;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const QColor colour = picture.pixelColor(x, y);
            const int rgb[3] = {colour.red(), colour.green(), colour.blue()};
            // The 1 in the list keeps a black pixel from dividing by zero below.
            const int brightest = std::max({rgb[0], rgb[1], rgb[2], 1});
            // For red (220, 30, 30) the brightest channel is 220: C is 0, M and Y are 255 - 30 *
            // 255 / 220 = 221, and K is 35. Going back, green is 34 * 220 / 255 = 29 instead of
            // 30; such rounding is why the test allows 3 levels.
            std::array<int, 4>& ink = inks[static_cast<std::size_t>(y) * WIDTH + x];
            for (int i = 0; i < 3; ++i)
                ink[i] = (255 - rgb[i] * 255 / brightest) * top / 255;
            ink[3] = (255 - brightest) * top / 255;
        }
    }
    const int bytes = c.bits / 8;
    // The index counts samples, not bytes. Words of 16 bits are stored in the machine's byte
    // order, as libtiff expects them in its buffers; memcpy avoids any demand on alignment.
    const auto put = [&](std::vector<std::uint8_t>& row, std::size_t index, int value) {
        if (bytes == 1) {
            row[index] = static_cast<std::uint8_t>(value);
        } else {
            const std::uint16_t word = static_cast<std::uint16_t>(value);
            std::memcpy(&row[index * 2], &word, 2);
        }
    };
    // Planar files take four passes of one sample per pixel, chunky ones a single pass of four, so
    // the loops below serve both layouts.
    const int planes = c.planar ? 4 : 1;
    const int perPixel = c.planar ? 1 : 4;
    if (c.tiled) {
        // TIFF requires tile sides that are multiples of 16.
        constexpr int TILE = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, TILE);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, TILE);
        for (int plane = 0; plane < planes; ++plane) {
            for (int top0 = 0; top0 < HEIGHT; top0 += TILE) {
                for (int left = 0; left < WIDTH; left += TILE) {
                    // Tiles have a fixed size, so those starting at row 16 hold 8 rows of picture
                    // and 8 of zeros. The loop limits keep the ink lookup inside the picture.
                    std::vector<std::uint8_t> tile(static_cast<std::size_t>(TILE) * TILE * perPixel * bytes);
                    for (int y = 0; y < TILE && top0 + y < HEIGHT; ++y) {
                        for (int x = 0; x < TILE && left + x < WIDTH; ++x) {
                            const auto& ink = inks[static_cast<std::size_t>(top0 + y) * WIDTH + left + x];
                            // In a chunky tile, ink 3 of the pixel at x 2, y 1 goes to sample (16
                            // + 2) * 4 + 3 = 75; in a planar one the same pixel is sample 18 of
                            // its plane.
                            for (int i = 0; i < perPixel; ++i)
                                put(tile, static_cast<std::size_t>((y * TILE + x) * perPixel + i),
                                    ink[c.planar ? plane : i]);
                        }
                    }
                    ASSERT_GE(
                        TIFFWriteTile(tiff, tile.data(), left, top0, 0, static_cast<std::uint16_t>(plane)),
                        0);
                }
            }
        }
    } else {
        // 24 rows in strips of 5 make five strips, the last with 4 rows, so a reader that takes
        // each strip for a full one is caught.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 5);
        for (int plane = 0; plane < planes; ++plane) {
            for (int y = 0; y < HEIGHT; ++y) {
                std::vector<std::uint8_t> row(static_cast<std::size_t>(WIDTH) * perPixel * bytes);
                for (int x = 0; x < WIDTH; ++x) {
                    for (int i = 0; i < perPixel; ++i)
                        put(row, static_cast<std::size_t>(x * perPixel + i),
                            inks[static_cast<std::size_t>(y) * WIDTH + x][c.planar ? plane : i]);
                }
                // Rows go in ascending order within a plane, because LZW strips cannot be written
                // out of sequence.
                ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, static_cast<std::uint16_t>(plane)), 1);
            }
        }
    }
    // Closing writes out the last data and the directory; until then the file cannot be read as a
    // picture.
    TIFFClose(tiff);
}

class VideoIOCmykTest : public VideoIOTest, public ::testing::WithParamInterface<CmykCase>
{
};

// The picture of inks shows the colours of the picture it was made from (each channel within 3 levels),
// from a file and from memory.
TEST_P(VideoIOCmykTest, InksOpenAsTheColoursTheyWereMadeFrom)
{
    const std::string path = PathOf("inks.tif");
    WriteCmykTiff(path, GetParam());
    const SP<IEffectVideoIO> reader = Create(ImplNames::FFMPEG);
    const SP<IDataVideo> frame = ReadFile(reader, path, SP<IImageMetadata>(new ImageMetadata));
    ASSERT_TRUE(frame);
    ExpectPicture(*frame, 3);
    SP<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    reader->UpdateFormatCodec(codec);
    EXPECT_EQ(codec->GetCodecId(), "tiff");
    Bytes bytes = ReadBytes(path);
    const SP<IDataVideo> fromMemory = ReadBlob(Create(ImplNames::DEFAULT), bytes);
    ASSERT_TRUE(fromMemory);
    ExpectPicture(*fromMemory, 3);

    // Cut short, the picture is an error, not a frame of wrong colours.
    bytes.resize(bytes.size() * 3 / 5);
    EXPECT_THROW(ReadBlob(Create(ImplNames::DEFAULT), bytes), EffectException);
}

// The flags are combined selectively, not exhaustively: planar tiles appear at 16 bits only, and a
// profile once in each depth. The names become test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(GeneratedInks, VideoIOCmykTest,
                         ::testing::Values(CmykCase{"Chunky8", 8, false, false, false, false},
                                           CmykCase{"Planar8", 8, true, false, false, false},
                                           CmykCase{"Chunky8InkSetProfile", 8, false, false, true, true},
                                           CmykCase{"Tiled8", 8, false, true, false, false},
                                           CmykCase{"Chunky16", 16, false, false, false, false},
                                           CmykCase{"Planar16", 16, true, false, false, false},
                                           CmykCase{"Chunky16InkSet", 16, false, false, true, false},
                                           CmykCase{"Planar16Profile", 16, true, false, false, true},
                                           CmykCase{"Tiled16", 16, false, true, false, false},
                                           CmykCase{"TiledPlanar16", 16, true, true, true, false}),
                         [](const ::testing::TestParamInfo<CmykCase>& info) { return info.param.name; });

// Damaged and hostile data: an exception or no frame, never a crash. Run these under AddressSanitizer
// too whenever the readers change.
struct DamageCase
{
    std::string name;
    // Called in the test body, so a failure to encode is reported under the case that needs the
    // bytes.
    std::function<Bytes()> make;
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fraction is expected to lie between 0 and 1, and the new size is rounded down; a larger
// fraction would pad with zeros instead.
Bytes Truncated(const char* format, double fraction)
{
    Bytes bytes = Encode(MakePicture(), format);
    bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * fraction));
    return bytes;
}

// The size counts the prefix: 4096 with an 8-byte signature leaves 4088 random bytes. It is also
// the seed, so each run gives the same data and a failure can be repeated.
Bytes Garbage(std::size_t size, Bytes prefix = Bytes())
{
    std::mt19937 random(static_cast<std::uint32_t>(size));
    Bytes bytes = std::move(prefix);
    while (bytes.size() < size)
        bytes.push_back(static_cast<std::uint8_t>(random()));
    return bytes;
}

// A PNG whose header claims a huge picture, with the header's checksum right.
Bytes HugePng()
{
    Bytes bytes = Encode(MakePicture(), "png");
    // PNG numbers are big-endian: 100000 is written as 00 01 86 A0.
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    };
    // After the 8-byte signature and the chunk's length and type, the width starts at byte 16 and
    // the height at 20. The claimed 10^10 pixels do not fit a 32-bit count.
    put32(16, 100000);
    put32(20, 100000);
    // The checksum covers the chunk's type and its 13 data bytes, 12 to 28, and is stored at 29.
    // Left stale, it could get the file refused before its size is considered.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= bytes[i];
        // The bracket is a mask: all ones when the low bit is set, else zero, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put32(29, ~crc);
    return bytes;
}

std::vector<DamageCase> DamageCases()
{
    std::vector<DamageCase> cases = {
        {"Empty", [] { return Bytes(); }},
        {"Garbage", [] { return Garbage(4096); }},
        {"GarbageAfterPngSignature",
         [] {
             return Garbage(4096, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
         }},
        {"GarbageAfterJpegMarker",
         [] {
             return Garbage(4096, {0xFF, 0xD8, 0xFF, 0xE0});
         }},
        {"GarbageAfterBmpMagic",
         [] {
             return Garbage(4096, {'B', 'M'});
         }},
        {"GarbageAfterTiffHeader",
         [] {
             return Garbage(4096, {'I', 'I', 42, 0, 8, 0, 0, 0});
         }},
        {"HugePngHeader", HugePng},
    };
    for (const char* format : {"png", "jpeg", "bmp", "tiff"}) {
        for (const double fraction : {0.05, 0.5, 0.9}) {
            // The lambda captures by value because it runs long after the loop has ended. The
            // percentage keeps the names apart, as in pngTruncated5 and pngTruncated50.
            cases.push_back(
                {std::string(format) + "Truncated" + std::to_string(static_cast<int>(fraction * 100)),
                 [format, fraction] { return Truncated(format, fraction); }});
        }
    }
    return cases;
}

class VideoIODamageTest : public VideoIOTest, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(VideoIODamageTest, FailsCleanly)
{
    const Bytes bytes = GetParam().make();
    // No extension, so the reader gets no hint of the format from the name.
    const std::string path = PathOf("damaged");
    WriteFile(path, bytes);
    for (const std::string& impl : {ImplNames::FFMPEG, ImplRudidNames::RAW}) {
        SCOPED_TRACE(impl);
        const SP<IEffectVideoIO> reader = Create(impl);
        SP<IImageMetadata> metadata(new ImageMetadata);
        // Both reads use one reader, so the read from memory also checks that a failed file read
        // leaves the reader usable.
        for (const bool inMemory : {false, true}) {
            SP<IDataVideo> frame;
            // Exceptions of other types are not caught here, and gtest reports them as failures.
            try {
                frame = inMemory ? ReadBlob(reader, bytes) : ReadFile(reader, path, metadata);
            } catch (const EffectException& e) {
                EXPECT_FALSE(DescriptionOf(e).empty());
            }
            // A frame decoded in part is a failure too, even when nine tenths of the file are
            // there. After an exception the assignment has not happened, so frame is still null.
            EXPECT_FALSE(frame) << (inMemory ? "in memory" : "file");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, VideoIODamageTest, ::testing::ValuesIn(DamageCases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace RuntimeFx
}  // namespace Zelbor
