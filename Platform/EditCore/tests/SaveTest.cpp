/*
 * Saves pictures through a document's IO engine, reads the files back with OpenCV, libtiff, exiv2
 * and Qt, and compares pixels, tags, bytes and the engine's saved state with what was asked for.
 * Most tests build a Saving, which couples a document in a temporary folder with a listener, edit
 * the picture, save to a path inside that folder and inspect the result; the metadata tests open a
 * photo file instead. Encodings arrive through listener callbacks, so tests wait for them under a
 * shared mutex before they look. Two parameterised suites run one test body over a table of
 * formats and a table of failures.
 */
#include "Document/AtomicFileWriter.h"
#include "DocumentTestSupport.h"
#include "Paint/MaskOps.h"
#include "PhotoTestSupport.h"

#include <EditCore/Document/SettingsSave.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Exceptions/SaveFileExceptionTirvane.h>

#include <MediaCore/Settings/SettingsEffectFlip.h>

#include <FormatInfo/Format/FormatHelper.h>
#include <FormatInfo/Format/JpegFormatSettings.h>
#include <FormatInfo/Format/TiffFormatSettings.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <gtest/gtest.h>
#include <tiffio.h>
#include <exiv2/exiv2.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QFile>
#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;
using RudidUtil::FormatHelper;
namespace Tiff = RudidUtil::Settings::SaveOptions::Tiff;

// Width and height differ on purpose of the checks: a quarter turn gives 48 x 64, so swapped
// dimensions show up in the tests.
constexpr std::uint32_t WIDTH = 64;
constexpr std::uint32_t HEIGHT = 48;

// Collects the finished encodings and the errors the document reports.
class CoreListener : public ICoreEventHandler
{
public:
    // Stores the error without waking anyone, because WaitForSaved waits for saved events alone
    // and Errors returns what is there at the moment of the call.
    void Throw(const ThrowEvent& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_errors.push_back(event.exception);
    }
    void Wait(bool) override {}
    void Saved(const SavedEvent& event) override
    {
        {
            // The inner block releases the mutex before the notification, so a woken waiter can
            // take it at once.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_saved.push_back(event);
        }
        m_arrived.notify_all();
    }

    // Returns a copy made under the lock, so the caller can walk the list while further callbacks
    // append to the original.
    std::vector<boost::exception_ptr> Errors()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errors;
    }

    // Waits until count encodings have arrived (a test failure after a minute).
    std::vector<SavedEvent> WaitForSaved(std::size_t count)
    {
        // The predicate runs with the mutex held, and the failure message reads the count before
        // the lock is released. After a timeout the list is returned as it stands, so callers
        // check its size before they index it. A count of 0 is met at once, which makes the call a
        // plain snapshot.
        std::unique_lock<std::mutex> lock(m_mutex);
        EXPECT_TRUE(
            m_arrived.wait_for(lock, std::chrono::minutes(1), [&] { return m_saved.size() >= count; }))
            << m_saved.size() << " of " << count << " encodings arrived";
        return m_saved;
    }

private:
    // Guards both vectors; the callbacks and the test body may run on different threads.
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<boost::exception_ptr> m_errors;
    std::vector<SavedEvent> m_saved;
};

// A document with its listener; the listener outlives the document's deliveries.
struct Saving
{
    explicit Saving(const SP<Proc::IDataVideo>& picture) : document(picture)
    {
        document.Document().GetEventRegistration().RegisterCoreEventHandler(&listener);
    }
    // Runs before the members are destroyed, so the document still exists when the listener is
    // taken out of its registration.
    ~Saving() { document.Document().GetEventRegistration().UnregisterCoreEventHandler(&listener); }

    IDovizIdedIOEngine& Engine() { return document.Document().GetIOEngine(); }
    // Joins the name to the document's folder and creates nothing: a name such as
    // "missing/folder.png" gives a path whose parent does not exist.
    std::string PathOf(const std::string& name) const
    {
        return document.Folder().filePath(QString::fromStdString(name)).toStdString();
    }

    // Must stay declared before the document: members are destroyed in reverse order, so the
    // document goes first and the listener is still there while it shuts down.
    CoreListener listener;
    DocumentFixture document;
};

// Save settings for a file of the format with the given encoding settings.
SettingsSave SettingsFor(const std::string& path, const std::string& formatKey,
                         const RudidUtil::IFormatSettings::List& formatSettings = {})
{
    // Extension and codec come from the format's description, whose extension list must not be
    // empty. The path is taken as given, so its suffix is the caller's concern and need not equal
    // the extension set here.
    const FormatHelper::FormatDescription format = FormatHelper::GetFormatDescription(formatKey, true);
    SettingsSave settings;
    settings.path = path;
    settings.extension = format.second.extensions.front();
    settings.codec = format.second.codec;
    settings.formatSettings = formatSettings;
    return settings;
}

// Wraps one quality value in the list form that SettingsFor takes. The scale is not the 0 to 100
// of Qt that WritePhoto uses: a smaller number means a better picture.
RudidUtil::IFormatSettings::List Jpeg(int quality)
{
    return {SP<RudidUtil::IFormatSettings>(new RudidUtil::JpegFormatSettings(quality))};
}

// Takes the compression as one of the Tiff value strings, not as a libtiff tag number; the tests
// pair each string with the COMPRESSION constant they expect in the file.
RudidUtil::IFormatSettings::List TiffWith(const std::string& compression)
{
    return {SP<RudidUtil::IFormatSettings>(new RudidUtil::TiffFormatSettings(compression))};
}

// The picture's pixels as BGR.
cv::Mat BgrOf(const Proc::IDataVideo& frame)
{
    cv::Mat bgr;
    // Drops alpha, so comparisons with this result cover colour alone. The conversion writes to a
    // new matrix, which keeps the expected pixels independent of later edits to the frame.
    cv::cvtColor(PixelsOf(frame), bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

// What ReadTiff found. The pixels stay empty when the file cannot be opened or decoded, and the
// numbers stay 0 when it cannot be opened.
struct TiffPixels
{
    cv::Mat bgr;
    int compression = 0;
    int samples = 0;
};

// Reads with libtiff instead of OpenCV because the tests also need the compression and sample
// count as stored in the file.
TiffPixels ReadTiff(const std::string& path)
{
    TiffPixels result;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    // An unreadable file gives the empty result, which then fails the caller's size or sample
    // checks.
    if (tiff == nullptr)
        return result;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Both tags are 16 bits wide and libtiff writes through the pointer it is given, so these
    // variables must keep that exact type.
    std::uint16_t compression = 0;
    std::uint16_t samples = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // Width is widened before the multiplication, so the product is not formed in 32 bits.
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(width) * height);
    // The top-left orientation puts the image's first row at index 0; the plain libtiff call would
    // deliver the rows from the bottom up. A return value of 1 means success.
    if (TIFFReadRGBAImageOriented(tiff, width, height, rgba.data(), ORIENTATION_TOPLEFT, 0) == 1) {
        result.bgr = cv::Mat(static_cast<int>(height), static_cast<int>(width), CV_8UC3);
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint32_t pixel = rgba[y * width + x];
                // libtiff packs a pixel into one 32-bit value; the macros pick out the channels,
                // stored here in OpenCV's blue, green, red order so that the matrix compares
                // directly with BgrOf.
                result.bgr.at<cv::Vec3b>(static_cast<int>(y), static_cast<int>(x)) =
                    cv::Vec3b(TIFFGetB(pixel), TIFFGetG(pixel), TIFFGetR(pixel));
            }
        }
    }
    // Copied even when decoding failed, so a test can still report the tags of a file whose pixels
    // could not be read.
    result.compression = compression;
    result.samples = samples;
    TIFFClose(tiff);
    return result;
}

// Averages the absolute difference over all pixels and then over three channels, so both matrices
// are expected to be BGR.
double MeanDifference(const cv::Mat& a, const cv::Mat& b)
{
    // Pictures that cannot be compared count as very far apart: 1e9 exceeds any real 8-bit
    // difference and fails a tolerance check instead of making OpenCV throw.
    if (a.size() != b.size() || a.type() != b.type())
        return 1e9;
    // OpenCV evaluates abs of the expression a - b as an absolute difference, so 10 against 30
    // counts as 20. Storing a - b in an 8-bit matrix first would clip that pixel to 0.
    const cv::Scalar mean = cv::mean(cv::abs(a - b));
    return (mean[0] + mean[1] + mean[2]) / 3;
}

// A file that cannot be opened reads as empty, the same as an empty file, so a comparison means
// something only against content that is not empty.
QByteArray ContentOf(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT macros return from the enclosing function and so need a void one. They leave this
// helper only; the calling test carries on with the failure recorded.
void WriteContent(const std::string& path, const QByteArray& content)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

// The exiv2 data of a file.
Exiv2::ExifData ExifOf(const std::string& path)
{
    // Opening throws when the file is missing or of an unknown type, which fails the test. The
    // tags are there only after readMetadata, and they are returned by value because the image
    // ends with this function.
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    return image->exifData();
}

bool HasKey(const Exiv2::ExifData& exif, const std::string& key)
{
    return exif.findKey(Exiv2::ExifKey(key)) != exif.end();
}

// A missing tag gives an empty string, so it never equals the text a test expects.
std::string TextOf(const Exiv2::ExifData& exif, const std::string& key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it != exif.end() ? it->toString() : std::string();
}

// A missing tag gives -1, which the TIFF layout test uses as its expected value for "not in the
// file".
long NumberOf(const Exiv2::ExifData& exif, const std::string& key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it != exif.end() ? it->toLong() : -1;
}

// A JPEG photo with Exif: artist, camera, date, a comment, a location, the orientation and an embedded
// thumbnail (plain black).
std::string WritePhoto(const QTemporaryDir& folder, int orientation)
{
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    for (std::uint32_t y = 0; y < HEIGHT; ++y) {
        // Red rises to the right up to 63 * 4 = 252 and green downwards up to 47 * 5 = 235, so
        // both stay within a byte. The average red of about 126 is what later tells a fresh
        // thumbnail from the black one.
        for (std::uint32_t x = 0; x < WIDTH; ++x)
            image.setPixelColor(static_cast<int>(x), static_cast<int>(y), QColor(x * 4, y * 5, 128));
    }
    const std::string path = folder.filePath("photo.jpg").toStdString();
    EXPECT_TRUE(image.save(QString::fromStdString(path), "JPG", 95));
    std::vector<std::uint8_t> thumbnail;
    cv::imencode(".jpg", cv::Mat(24, 32, CV_8UC3, cv::Scalar(0, 0, 0)), thumbnail);

    Exiv2::Image::AutoPtr file = Exiv2::ImageFactory::open(path);
    // Reads what the file already holds first, because writeMetadata writes the whole set back;
    // the tags and the thumbnail are then added to it.
    file->readMetadata();
    AddCameraTags(file->exifData(), orientation, static_cast<std::uint32_t>(WIDTH),
                  static_cast<std::uint32_t>(HEIGHT));
    Exiv2::ExifThumb(file->exifData())
        .setJpegThumbnail(thumbnail.data(), static_cast<long>(thumbnail.size()));
    // Tags and thumbnail live in memory until this call puts them into the file.
    file->writeMetadata();
    return path;
}

// The document works inside the folder, so callers declare the folder before the document; it is
// then removed after the document is gone.
SP<IDovizIded> OpenFile(const std::string& path, const QTemporaryDir& folder)
{
    StartRuntime();
    IDovizIded::Initializer initializer;
    initializer.sessionId = "save";
    initializer.filePath = path;
    // The path of a QTemporaryDir has no trailing slash, so one is added here.
    initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
    return IDovizIded::Create(initializer);
}

// Rethrowing is how the type behind an exception_ptr can be examined. The catch is by reference,
// so classes derived from E match too.
template <class E>
bool IsA(const boost::exception_ptr& error)
{
    try {
        boost::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The error code of what call throws; 0 when it throws nothing or no code.
int CodeThrownBy(const std::function<void()>& call)
{
    // An exception that does not derive from boost::exception is not caught here; it reaches the
    // test framework and fails the test rather than passing for code 0.
    try {
        call();
    } catch (const boost::exception& e) {
        const DovizIdedError* code = boost::get_error_info<TagDovizIdedErrorCode>(e);
        return code != nullptr ? *code : 0;
    }
    return 0;
}

// Used in failure messages; an error without a description, or of another type, gives an empty
// string instead of a second exception.
std::string DescriptionIn(const boost::exception_ptr& error)
{
    try {
        boost::rethrow_exception(error);
    } catch (const boost::exception& e) {
        const std::string* text = boost::get_error_info<TagDescription>(e);
        return text != nullptr ? *text : std::string();
    } catch (...) {
        return std::string();
    }
}

// One format of the save table: how it is asked for, how the file reads back and how close the pixels
// come.
struct FormatCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and consist of
    // letters, digits or underscores.
    std::string name;
    // The key looked up in FormatHelper; it also decides whether the test reads the file with
    // libtiff or with OpenCV.
    std::string format;
    RudidUtil::IFormatSettings::List settings;
    // TIFF: the compression tag of the file.
    int tiffCompression;
    // The largest mean difference of a pixel channel; 0 for lossless formats.
    double tolerance;
};

class SaveFormatTest : public testing::TestWithParam<FormatCase>
{
};

// Each format and each TIFF compression: the file reads back with the image's size and its pixels
// (exactly for lossless formats); the document counts as saved under the new name.
TEST_P(SaveFormatTest, FileReadsBackWithTheImage)
{
    const FormatCase& c = GetParam();
    Saving s(MakePicture(WIDTH, HEIGHT, 3));
    // The edit makes the document count as changed, without which the check after the save that
    // nothing is left to save would prove nothing.
    s.document.Drawer().ApplyEffectsSettings(Package(Shift(10)), {});
    ASSERT_TRUE(s.Engine().HasChanged());
    // Taken after the edit and before the save, so it is the picture the file has to show.
    const cv::Mat expected = BgrOf(*s.document.Drawer().GetCurrentFrame());

    const SettingsSave settings = SettingsFor(
        s.PathOf("saved." + FormatHelper::GetFormatDescription(c.format, true).second.extensions.front()),
        c.format, c.settings);
    ASSERT_EQ(s.Engine().Save(settings), IDovizIdedIOEngine::SAVE_OK);
    EXPECT_TRUE(s.listener.Errors().empty());

    cv::Mat saved;
    if (c.format == FormatHelper::FORMAT_TIFF) {
        const TiffPixels tiff = ReadTiff(settings.path);
        EXPECT_EQ(tiff.compression, c.tiffCompression);
        // An opaque picture is written without an alpha channel; the transparency test expects 4
        // samples instead.
        EXPECT_EQ(tiff.samples, 3);
        saved = tiff.bgr;
    } else {
        saved = cv::imread(settings.path, cv::IMREAD_COLOR);
    }
    // The size is asserted before the pixels because cv::norm throws on matrices of different
    // sizes.
    ASSERT_EQ(saved.cols, static_cast<int>(WIDTH));
    ASSERT_EQ(saved.rows, static_cast<int>(HEIGHT));
    // The infinity norm is the largest difference of any single channel, so 0 means each pixel is
    // identical; one pixel off by 1 fails the test.
    if (c.tolerance == 0)
        EXPECT_EQ(cv::norm(saved, expected, cv::NORM_INF), 0);
    else
        EXPECT_LT(MeanDifference(saved, expected), c.tolerance);

    // The settings do not switch off rememberTarget, so the save takes over the path as the
    // document's file name and clears the changed state.
    EXPECT_FALSE(s.Engine().HasChanged());
    EXPECT_EQ(s.Engine().GetFileName().utf8string(), settings.path);
    EXPECT_EQ(s.Engine().GetSettingsSave().path, settings.path);
}

// The compression column matters for TIFF rows alone and is 0 elsewhere. Zip is expected under the
// Adobe deflate tag, not the older deflate number libtiff also knows. JPEG is the one row with a
// tolerance above 0, since even its best quality loses detail.
INSTANTIATE_TEST_SUITE_P(
    Formats, SaveFormatTest,
    testing::Values(FormatCase{"Jpeg", FormatHelper::FORMAT_JPEG, Jpeg(1), 0, 3.0},
                    FormatCase{"Png", FormatHelper::FORMAT_PNG, {}, 0, 0},
                    FormatCase{"Bmp", FormatHelper::FORMAT_BMP, {}, 0, 0},
                    FormatCase{"TiffNone", FormatHelper::FORMAT_TIFF,
                               TiffWith(Tiff::VAL_COMPRESSION_ALGORITHM_RAW), COMPRESSION_NONE, 0},
                    FormatCase{"TiffPackBits", FormatHelper::FORMAT_TIFF,
                               TiffWith(Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS), COMPRESSION_PACKBITS, 0},
                    FormatCase{"TiffLzw", FormatHelper::FORMAT_TIFF,
                               TiffWith(Tiff::VAL_COMPRESSION_ALGORITHM_LZW), COMPRESSION_LZW, 0},
                    FormatCase{"TiffZip", FormatHelper::FORMAT_TIFF,
                               TiffWith(Tiff::VAL_COMPRESSION_ALGORITHM_DEFLATE), COMPRESSION_ADOBE_DEFLATE,
                               0}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// Quality 1 is the best end of the JPEG scale and 32 the lowest: the first file is larger and closer.
TEST(SaveTest, JpegQualityScaleRunsFromBestToLowest)
{
    Saving s(MakePicture(WIDTH, HEIGHT, 5));
    const cv::Mat expected = BgrOf(*s.document.Drawer().GetCurrentFrame());
    const SettingsSave best = SettingsFor(s.PathOf("best.jpg"), FormatHelper::FORMAT_JPEG, Jpeg(1));
    const SettingsSave lowest = SettingsFor(s.PathOf("lowest.jpg"), FormatHelper::FORMAT_JPEG, Jpeg(32));
    ASSERT_EQ(s.Engine().Save(best), 0);
    ASSERT_EQ(s.Engine().Save(lowest), 0);
    // Compares the two files with each other instead of with fixed sizes, which would depend on
    // the JPEG encoder in use.
    EXPECT_GT(ContentOf(best.path).size(), ContentOf(lowest.path).size());
    EXPECT_LT(MeanDifference(cv::imread(best.path), expected),
              MeanDifference(cv::imread(lowest.path), expected));
}

// Transparency: PNG and TIFF keep alpha that is not opaque; JPEG lays the image over white.
TEST(SaveTest, TransparentAreasKeptOrWhite)
{
    SP<Proc::IDataVideo> picture = MakePicture(WIDTH, HEIGHT);
    // PixelsOf gives a view of the picture's own memory, so the left half of the document's
    // picture becomes red with alpha 0. The red matters: an encoder that merely dropped alpha
    // would show it in the JPEG.
    PixelsOf (*picture)(cv::Rect(0, 0, WIDTH / 2, HEIGHT)).setTo(cv::Scalar(0, 0, 255, 0));
    Saving s(picture);
    const SettingsSave png = SettingsFor(s.PathOf("alpha.png"), FormatHelper::FORMAT_PNG);
    const SettingsSave tiff = SettingsFor(s.PathOf("alpha.tif"), FormatHelper::FORMAT_TIFF);
    const SettingsSave jpeg = SettingsFor(s.PathOf("alpha.jpg"), FormatHelper::FORMAT_JPEG, Jpeg(1));
    for (const SettingsSave* settings : {&png, &tiff, &jpeg})
        ASSERT_EQ(s.Engine().Save(*settings), 0) << settings->path;

    // Without the unchanged flag OpenCV would drop the alpha channel on reading.
    const cv::Mat withAlpha = cv::imread(png.path, cv::IMREAD_UNCHANGED);
    ASSERT_EQ(withAlpha.channels(), 4);
    // Column 5 lies in the transparent half, columns 0 to 31; column 64 - 5 = 59 in the next check
    // lies in the opaque one.
    EXPECT_EQ(withAlpha.at<cv::Vec4b>(5, 5)[3], 0);
    EXPECT_EQ(withAlpha.at<cv::Vec4b>(5, WIDTH - 5)[3], 255);
    EXPECT_EQ(ReadTiff(tiff.path).samples, 4);
    // Row 24, column 8 lies well inside the transparent half, away from the edge at column 32
    // where JPEG blocks mix both sides. The bound of 245 leaves room for JPEG loss, while the
    // hidden red would read about 0 in blue and green.
    const cv::Vec3b white = cv::imread(jpeg.path).at<cv::Vec3b>(HEIGHT / 2, WIDTH / 8);
    EXPECT_GT(white[0], 245);
    EXPECT_GT(white[1], 245);
    EXPECT_GT(white[2], 245);
}

// The processing list runs on a copy of the image before it is encoded: the file is mirrored, the
// document is not.
TEST(SaveTest, ProcessingListRunsOnACopy)
{
    Saving s(MakePicture(WIDTH, HEIGHT, 7));
    // The checksum is taken before the save, so the last check can show that the flip did not
    // reach the document's picture.
    const std::uint32_t before = s.document.CurrentChecksum();
    const cv::Mat expected = BgrOf(*s.document.Drawer().GetCurrentFrame());
    SettingsSave settings = SettingsFor(s.PathOf("flipped.png"), FormatHelper::FORMAT_PNG);
    settings.processing.push_back(std::make_shared<Proc::SettingsEffectFlip>(true, false));
    ASSERT_EQ(s.Engine().Save(settings), 0);

    cv::Mat mirrored;
    // Flip code 1 mirrors left to right, matching the (true, false) given to the effect. PNG is
    // lossless, so the file must match exactly.
    cv::flip(expected, mirrored, 1);
    EXPECT_EQ(cv::norm(cv::imread(settings.path), mirrored, cv::NORM_INF), 0);
    EXPECT_EQ(s.document.CurrentChecksum(), before);
}

// The keep list of ClearMetadata decides what of the photo's metadata reaches the file; the location
// stays only when kept. The document keeps its own metadata.
TEST(SaveTest, ClearedMetadataKeepsOnlyTheKeptKeys)
{
    // Entries may name one tag or a whole group. Exif.GPSInfo, added below, is a group: keeping it
    // is expected to keep the latitude inside it.
    const std::vector<std::string> structure = {"Exif.Image.Orientation",     "Exif.Image.XResolution",
                                                "Exif.Image.YResolution",     "Exif.Image.ResolutionUnit",
                                                "Exif.Rudid.ColorSpace",      "Exif.Rudid.PixelXDimension",
                                                "Exif.Rudid.PixelYDimension", "Exif.Thumbnail"};
    for (const bool keepLocation : {true, false}) {
        SCOPED_TRACE(keepLocation ? "location kept" : "location removed");
        QTemporaryDir folder;
        // Orientation 1 means stored upright, so no turning mixes into this test.
        const SP<IDovizIded> document = OpenFile(WritePhoto(folder, 1), folder);
        IDovizIdedIOEngine& engine = document->GetIOEngine();

        std::vector<std::string> keep = structure;
        keep.push_back("Exif.Image.Artist");
        if (keepLocation)
            keep.push_back("Exif.GPSInfo");
        // Starts from the document's own settings and changes the path, so the opened photo is not
        // overwritten.
        SettingsSave settings = engine.GetSettingsSave();
        settings.path = folder.filePath("cleared.jpg").toStdString();
        // The list is cleared in the settings' metadata; the engine's own must not change with it,
        // which the end of the loop checks.
        settings.metadata = engine.GetMetadataSettings();
        settings.metadata.ClearMetadata(keep);
        ASSERT_EQ(engine.Save(settings), 0);

        const Exiv2::ExifData exif = ExifOf(settings.path);
        EXPECT_EQ(TextOf(exif, "Exif.Image.Artist"), "Ada");
        EXPECT_TRUE(HasKey(exif, "Exif.Photo.ColorSpace"));
        EXPECT_FALSE(HasKey(exif, "Exif.Image.Make"));
        EXPECT_FALSE(HasKey(exif, "Exif.Image.Model"));
        EXPECT_FALSE(HasKey(exif, "Exif.Photo.DateTimeOriginal"));
        EXPECT_EQ(HasKey(exif, "Exif.GPSInfo.GPSLatitude"), keepLocation);

        // Make was removed from the written file, so finding it here shows that clearing did not
        // reach the document.
        const SP<Proc::IImageMetadata> own = engine.GetImageMetadata();
        EXPECT_NE(
            own->GetTag(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_IMAGE, "Make").GetType(),
            Core::Property::Empty);
    }
}

// A photo stored turned (orientation 6) opens upright; its saved copy says normal and is upright, the
// photo's pixel dimensions follow the written size, and the embedded thumbnail shows the saved image
// instead of the old one. The document's metadata keeps orientation 6.
TEST(SaveTest, SavedCopyIsUprightWithNormalOrientation)
{
    QTemporaryDir folder;
    const SP<IDovizIded> document = OpenFile(WritePhoto(folder, 6), folder);
    IDovizIdedIOEngine& engine = document->GetIOEngine();
    SettingsSave settings = engine.GetSettingsSave();
    settings.path = folder.filePath("upright.jpg").toStdString();
    ASSERT_EQ(engine.Save(settings), 0);

    const Exiv2::ExifData exif = ExifOf(settings.path);
    EXPECT_EQ(NumberOf(exif, "Exif.Image.Orientation"), 1);
    // The photo is stored as 64 x 48 and turned by a quarter, so the written width is 48 and the
    // height 64.
    EXPECT_EQ(NumberOf(exif, "Exif.Photo.PixelXDimension"), static_cast<long>(HEIGHT));
    EXPECT_EQ(NumberOf(exif, "Exif.Photo.PixelYDimension"), static_cast<long>(WIDTH));
    // OpenCV normally turns a picture by its Exif orientation while reading. Ignoring it shows the
    // rows as stored, so a copy with turned pixels or a wrong tag cannot look right by accident.
    const cv::Mat saved = cv::imread(settings.path, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    EXPECT_EQ(saved.cols, static_cast<int>(HEIGHT));
    EXPECT_EQ(saved.rows, static_cast<int>(WIDTH));

    MetadataSettings written;
    written.CreateMetadata(ioPath(settings.path));
    const SP<Proc::IBlob> preview = written.GetImageMetadata()->GetPreviewImage();
    ASSERT_TRUE(preview);
    // Wraps the preview's bytes as a one-row matrix without copying; the const_cast is needed
    // because the constructor takes a plain pointer, and decoding only reads.
    const cv::Mat thumbnail = cv::imdecode(cv::Mat(1, static_cast<int>(preview->GetSize()), CV_8UC1,
                                                   const_cast<std::uint8_t*>(preview->GetData())),
                                           cv::IMREAD_COLOR);
    ASSERT_FALSE(thumbnail.empty());
    // The old thumbnail was 32 wide and 24 high, so a picture taller than wide cannot be that one.
    EXPECT_GT(thumbnail.rows, thumbnail.cols);
    // Channel 2 is red: the black thumbnail would average 0, the gradient of the photo about 126.
    EXPECT_GT(cv::mean(thumbnail)[2], 40);

    const Core::Property orientation = engine.GetImageMetadata()->GetTag(
        Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_IMAGE, Proc::IImageMetadata::TAG_ORIENTATION);
    EXPECT_EQ(orientation[Proc::IImageMetadata::TEXT_VALUE].GetString(), "6");
}

// A TIFF photo carries tags of its file's layout; a JPEG or PNG copy gets none of them, a TIFF copy those of
// the file written. The photo's own tags go along in each.
TEST(SaveTest, TiffLayoutTagsDescribeOnlyTheFileWritten)
{
    QTemporaryDir folder;
    const std::string source = folder.filePath("source.tif").toStdString();
    // The source uses LZW while the copies ask for PackBits, so a compression tag carried over
    // from the source would differ from the one expected in the TIFF copy.
    ASSERT_TRUE(cv::imwrite(source, cv::Mat(HEIGHT, WIDTH, CV_8UC3, cv::Scalar(10, 100, 200)),
                            {cv::IMWRITE_TIFF_COMPRESSION, COMPRESSION_LZW}));
    {
        // The block ends the exiv2 image before the document opens the same file.
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(source);
        image->readMetadata();
        image->exifData()["Exif.Image.Artist"] = "Ada";
        image->writeMetadata();
    }
    const SP<IDovizIded> document = OpenFile(source, folder);
    IDovizIdedIOEngine& engine = document->GetIOEngine();
    const struct
    {
        std::string format;
        // -1 is what NumberOf returns for a missing tag, so it stands for a copy that must not
        // carry the layout tags.
        long compression;
    } cases[] = {{FormatHelper::FORMAT_JPEG, -1},
                 {FormatHelper::FORMAT_PNG, -1},
                 {FormatHelper::FORMAT_TIFF, COMPRESSION_PACKBITS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The TIFF settings go to all three formats; the JPEG and PNG saves must succeed with them
        // as well.
        SettingsSave settings =
            SettingsFor(folder.filePath(QString::fromStdString("copy." + c.format)).toStdString(), c.format,
                        TiffWith(Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS));
        // SettingsFor sets no metadata, so the photo's own is handed over here; the Artist check
        // depends on it.
        settings.metadata = engine.GetMetadataSettings();
        ASSERT_EQ(engine.Save(settings), 0);
        const Exiv2::ExifData exif = ExifOf(settings.path);
        EXPECT_EQ(TextOf(exif, "Exif.Image.Artist"), "Ada");
        EXPECT_EQ(NumberOf(exif, "Exif.Image.Compression"), c.compression);
        // The width tag follows the same rule as the compression: expected in the TIFF copy,
        // absent from the other two.
        EXPECT_EQ(HasKey(exif, "Exif.Image.ImageWidth"), c.compression != -1);
    }
}

// Every encoding reaches the listener once with its own request and settings, also when the caller
// drops the request at once; the bytes are the file a save with the same settings writes.
TEST(SaveTest, EncodeDeliversOneSavedEventPerRequest)
{
    Saving s(MakePicture(WIDTH, HEIGHT, 9));
    const SP<const Proc::IDataVideo> frame = s.document.Drawer().GetCurrentFrame();
    const std::vector<SettingsSave> requests = {
        SettingsFor(s.PathOf("a.jpg"), FormatHelper::FORMAT_JPEG, Jpeg(2)),
        SettingsFor(s.PathOf("b.png"), FormatHelper::FORMAT_PNG),
        SettingsFor(s.PathOf("c.tif"), FormatHelper::FORMAT_TIFF,
                    TiffWith(Tiff::VAL_COMPRESSION_ALGORITHM_LZW)),
        SettingsFor(s.PathOf("d.bmp"), FormatHelper::FORMAT_BMP),
    };
    // The PNG request is the one held on to; the loop below drops the others as soon as Encode
    // returns.
    SP<IEncodeRequest> kept = s.Engine().Encode(frame, requests[1]);
    for (const std::size_t i : {0, 2, 3})
        s.Engine().Encode(frame, requests[i]);

    const std::vector<ICoreEventHandler::SavedEvent> events = s.listener.WaitForSaved(requests.size());
    ASSERT_EQ(events.size(), requests.size());
    // Counts different targets: four events of which two belonged to the same request would leave
    // three paths and fail the check after the loop.
    std::set<std::string> paths;
    for (const ICoreEventHandler::SavedEvent& event : events) {
        ASSERT_TRUE(event.request);
        ASSERT_TRUE(event.data);
        EXPECT_TRUE(event.succeeded);
        // A reference into the request, which the events vector keeps alive through the loop.
        const SettingsSave& asked = event.request->GetSettingsSave();
        paths.insert(asked.path);
        const cv::Mat decoded = cv::imdecode(cv::Mat(1, static_cast<int>(event.data->GetSize()), CV_8UC1,
                                                     const_cast<std::uint8_t*>(event.data->GetData())),
                                             cv::IMREAD_UNCHANGED);
        EXPECT_EQ(decoded.cols, static_cast<int>(WIDTH)) << asked.path;
        EXPECT_EQ(decoded.rows, static_cast<int>(HEIGHT)) << asked.path;
        // Matched by identity, so the event must carry the very request Encode returned and not a
        // copy of it.
        if (event.request == kept) {
            // Save must not add a Saved event of its own, because the last check expects exactly
            // one event for each Encode call.
            ASSERT_EQ(s.Engine().Save(asked), 0);
            const QByteArray file = ContentOf(asked.path);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(event.data->GetData()),
                                 static_cast<int>(event.data->GetSize())),
                      file);
        }
    }
    EXPECT_EQ(paths.size(), requests.size());
    EXPECT_TRUE(s.listener.Errors().empty());
    // Nothing came twice meanwhile.
    EXPECT_EQ(s.listener.WaitForSaved(0).size(), requests.size());
}

// An encoding that cannot be made (a project) gives a Saved event without data, and a Throw only when the
// settings ask for one.
TEST(SaveTest, FailedEncodingIsDeliveredWithoutData)
{
    for (const bool reportErrors : {false, true}) {
        Saving s(MakePicture(WIDTH, HEIGHT));
        SettingsSave settings = SettingsFor(s.PathOf("project.glimmora"), FormatHelper::FORMAT_PROJECT);
        // Affects the Throw event alone; the Saved event is expected in both passes, so a waiting
        // caller is not left hanging.
        settings.reportErrors = reportErrors;
        s.Engine().Encode(s.document.Drawer().GetCurrentFrame(), settings);
        // Waits before the errors are read. Errors itself does not wait, so the check below counts
        // on the Throw having arrived by the time of the Saved event.
        const std::vector<ICoreEventHandler::SavedEvent> events = s.listener.WaitForSaved(1);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_FALSE(events[0].succeeded);
        EXPECT_FALSE(events[0].data);
        EXPECT_EQ(s.listener.Errors().size(), reportErrors ? 1u : 0u);
    }
}

// Saves that fail: each returns 2, reports the error before Save returns and leaves the file that was
// there byte for byte, without a temporary file beside it.
struct FailureCase
{
    // One row of the failure table. The test calls prepare, then settings, Save and expectedError,
    // with cleanUp before the results are checked; name serves as the test's name.
    std::string name;
    // Prepares the folder (the target's); false when the case cannot be made here.
    std::function<bool(const std::string& folder)> prepare;
    std::function<SettingsSave(const std::string& path)> settings;
    std::function<bool(const boost::exception_ptr&)> expectedError;
    // Must undo all that prepare did, and runs also when prepare returns false. The simulated disk
    // failure is set through a static function and would otherwise carry over into later tests.
    std::function<void(const std::string& folder)> cleanUp;
};

class SaveFailureTest : public testing::TestWithParam<FailureCase>
{
};

TEST_P(SaveFailureTest, OldFileStaysAndErrorIsReported)
{
    const FailureCase& c = GetParam();
    Saving s(MakePicture(WIDTH, HEIGHT));
    // Leaves something unsaved, so the final check can show that a failed save does not mark the
    // document as saved.
    s.document.Drawer().ApplyEffectsSettings(Package(Shift(20)), {});
    // A folder of its own keeps the changed permissions and the file count away from whatever else
    // lies in the document's folder.
    const std::string folder = s.PathOf("target");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string path = folder + "/photo.png";
    const QByteArray previous("the previous photo");
    // Written before prepare, which may take away the right to create files here.
    WriteContent(path, previous);
    if (!c.prepare(folder)) {
        // Cleans up first because GTEST_SKIP returns from the test.
        c.cleanUp(folder);
        GTEST_SKIP() << "the folder stays writable for this user";
    }

    const int result = s.Engine().Save(c.settings(path));
    // Errors are collected straight after Save without waiting, which checks that they are
    // reported before it returns. Cleaning up comes next, ahead of the assertion that could leave
    // the test early.
    const std::vector<boost::exception_ptr> errors = s.listener.Errors();
    c.cleanUp(folder);

    EXPECT_EQ(result, IDovizIdedIOEngine::SAVE_FAILED);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(c.expectedError(errors[0])) << DescriptionIn(errors[0]);
    EXPECT_EQ(ContentOf(path), previous);
    // Hidden files are counted too, so a temporary file with a leading dot would be found; the one
    // entry allowed is photo.png.
    EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_TRUE(s.Engine().HasChanged());
}

bool IsIOError(const boost::exception_ptr& error)
{
    return IsA<IOExceptionTirvane>(error);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SaveFailureTest,
    testing::Values(
        FailureCase{"ReadOnlyFolder",
                    [](const std::string& folder) {
                        ::chmod(folder.c_str(), 0555);
                        // Asks the system instead of relying on the mode: a user such as root can
                        // write despite 0555, and then this case is skipped.
                        return ::access(folder.c_str(), W_OK) != 0;
                    },
                    [](const std::string& path) { return SettingsFor(path, FormatHelper::FORMAT_PNG); },
                    [](const boost::exception_ptr& error) {
                        // The type alone would not tell the two cases apart, since both raise the
                        // IO exception; the code does.
                        return IsIOError(error) && ErrorCodeOf(error) == PermissionDenied;
                    },
                    [](const std::string& folder) { ::chmod(folder.c_str(), 0755); }},
        FailureCase{"DiskFullAfter100Bytes",
                    [](const std::string&) {
                        // The limit must stay below the size of the encoded PNG, or the save would
                        // finish before the failure strikes. Cleaning up sets -1, which turns it
                        // off again.
                        AtomicFileWriter::SetFailureAfterBytes(100);
                        return true;
                    },
                    [](const std::string& path) { return SettingsFor(path, FormatHelper::FORMAT_PNG); },
                    [](const boost::exception_ptr& error) {
                        return IsIOError(error) && ErrorCodeOf(error) == LowDiskSpace;
                    },
                    [](const std::string&) { AtomicFileWriter::SetFailureAfterBytes(-1); }}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The saved state: saved as opened, changed by an edit, saved by a save that remembers its target (not by
// one that does not, nor by a failed one), changed again by the next edit.
TEST(SaveTest, HasChangedFollowsEditsAndSaves)
{
    Saving s(MakePicture(WIDTH, HEIGHT));
    IDovizIdedIOEngine& engine = s.Engine();
    EXPECT_FALSE(engine.HasChanged());
    s.document.Drawer().ApplyEffectsSettings(Package(Shift(5)), {});
    EXPECT_TRUE(engine.HasChanged());

    SettingsSave copy = SettingsFor(s.PathOf("copy.png"), FormatHelper::FORMAT_PNG);
    // The file is written all the same, but the document keeps its old name and still counts as
    // changed.
    copy.rememberTarget = false;
    ASSERT_EQ(engine.Save(copy), 0);
    EXPECT_TRUE(engine.HasChanged());
    EXPECT_NE(engine.GetFileName().utf8string(), copy.path);

    // The folder "missing" is never created, so the target cannot be written. With reporting off
    // the failure shows in the return value alone, and the listener must stay empty.
    SettingsSave nowhere = SettingsFor(s.PathOf("missing/folder.png"), FormatHelper::FORMAT_PNG);
    nowhere.reportErrors = false;
    EXPECT_EQ(engine.Save(nowhere), IDovizIdedIOEngine::SAVE_FAILED);
    EXPECT_TRUE(engine.HasChanged());
    EXPECT_TRUE(s.listener.Errors().empty());

    ASSERT_EQ(engine.Save(SettingsFor(s.PathOf("saved.png"), FormatHelper::FORMAT_PNG)), 0);
    EXPECT_FALSE(engine.HasChanged());
    EXPECT_TRUE(engine.IsSaved());
    // The same edit as before still counts as a change, since it adds a new step after the saved
    // one.
    s.document.Drawer().ApplyEffectsSettings(Package(Shift(5)), {});
    EXPECT_TRUE(engine.HasChanged());
}

// A reset shows the step it returns to: back to the saved step (a tool's change taken back with its Reset)
// there is nothing to save, back to another step there is, and the step after a reset is a change again.
TEST(SaveTest, AResetBackToTheSavedStepLeavesNothingToSave)
{
    Saving s(MakePicture(WIDTH, HEIGHT));
    IDovizIdedIOEngine& engine = s.Engine();
    IDovizIdedDrawer& drawer = s.document.Drawer();
    IDovizIdedUndoBase& undo = s.document.Undo();
    drawer.ApplyEffectsSettings(Package(Shift(5)), {});
    // The first argument is the step to return to; 0 is the photo as opened.
    undo.ResetEffectsPackage(ResetPackageRequest(0, false, false, ToolsId()));
    // A reset adds a step instead of going back: opened is 0, the edit 1, the reset 2. The changed
    // state therefore has to follow the step that is shown, not the position number.
    EXPECT_EQ(drawer.GetCurrentPosition(), 2);
    EXPECT_FALSE(engine.HasChanged());
    EXPECT_TRUE(engine.IsSaved());
    drawer.ApplyEffectsSettings(Package(Shift(5)), {});
    EXPECT_TRUE(engine.HasChanged());

    // Saved after the first change: a reset to the photo as opened is a change, one to the saved step not.
    ASSERT_EQ(engine.Save(SettingsFor(s.PathOf("saved.png"), FormatHelper::FORMAT_PNG)), 0);
    // Remembered before the next reset moves the position on, so the last reset can name the saved
    // step.
    const int saved = drawer.GetCurrentPosition();
    undo.ResetEffectsPackage(ResetPackageRequest(0, false, false, ToolsId()));
    EXPECT_TRUE(engine.HasChanged());
    undo.ResetEffectsPackage(ResetPackageRequest(saved, false, false, ToolsId()));
    EXPECT_FALSE(engine.HasChanged());
}

// A selection mask goes to a file and comes back as it was, also into the document; files of another
// size or kind are refused with a clear error.
TEST(SaveTest, SelectionFilesRoundTrip)
{
    Saving s(MakePicture(WIDTH, HEIGHT));
    IDovizIdedIOEngine& engine = s.Engine();
    // The values 1, 3 and 255 show that a mask is stored as it is and not reduced to on and off.
    cv::Mat values(HEIGHT, WIDTH, CV_8UC1, cv::Scalar(0));
    values(cv::Rect(4, 6, 20, 10)).setTo(1);
    values(cv::Rect(30, 20, 12, 12)).setTo(255);
    // The last pixel of the last row, which a file that is cropped or shifted by one would lose.
    values.at<std::uint8_t>(47, 63) = 3;
    const std::string path = s.PathOf("mask." + FormatHelper::SELECTION_EXTENTION);

    // The document has no selection yet and no mask is given, so there is nothing to write. The
    // same call succeeds further down, once a selection is loaded.
    EXPECT_THROW(engine.WriteSelection(ioPath(path), nullptr), DovizIdedException);
    engine.WriteSelection(ioPath(path), MaskOps::FromMat(values));
    const SP<Proc::IDataVideo> read = engine.ReadSelection(ioPath(path));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetPixelFormat(), Proc::PIX_FMT_GRAY8);
    EXPECT_EQ(cv::norm(MaskOps::View(*read), values, cv::NORM_INF), 0);

    // Unlike ReadSelection, which hands the mask back, this puts it into the document, where the
    // drawer returns it.
    engine.LoadSelection(ioPath(path));
    const SP<Proc::IDataVideo> selection = s.document.Drawer().GetSelectionMask(-1);
    ASSERT_TRUE(selection);
    EXPECT_EQ(cv::norm(MaskOps::View(*selection), values, cv::NORM_INF), 0);

    // With no mask given the document's selection is written.
    const std::string again = s.PathOf("again.png");
    engine.WriteSelection(ioPath(again), nullptr);
    EXPECT_EQ(cv::norm(MaskOps::View(*engine.ReadSelection(ioPath(again))), values, cv::NORM_INF), 0);

    const std::string small = s.PathOf("small.png");
    // Half the document's height, 24 rows instead of 48, with the right width and kind, so the
    // size is the one thing to refuse.
    cv::imwrite(small, cv::Mat(HEIGHT / 2, WIDTH, CV_8UC1, cv::Scalar(1)));
    EXPECT_EQ(CodeThrownBy([&] { engine.LoadSelection(ioPath(small)); }), IncorrectSizeSelection);
    const std::string colour = s.PathOf("colour.png");
    // The size fits here and the three channels do not, which separates this refusal from the one
    // before.
    cv::imwrite(colour, cv::Mat(HEIGHT, WIDTH, CV_8UC3, cv::Scalar(1, 2, 3)));
    EXPECT_THROW(engine.ReadSelection(ioPath(colour)), OpenExceptionTirvane);
    EXPECT_THROW(engine.ReadSelection(ioPath(s.PathOf("none.png"))), OpenExceptionTirvane);
    // One row too many is enough for a refusal, on writing as well as on loading.
    EXPECT_THROW(engine.WriteSelection(ioPath(again), MaskOps::CreateMask(WIDTH, HEIGHT + 1)),
                 DovizIdedException);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
