// libFuzzer target: arbitrary bytes opened as a user's image file is opened into a new document. The
// bytes are written to a file named with the extension their first bytes suggest (as a user's file has)
// and read by the document's image opener: the JPEG decoder with its early reduced picture and Exif
// orientation, the metadata read through exiv2, the other formats' readers, the turn upright and the
// conversion into the working format. Every input must end in a picture or an OpenExceptionTirvane
// (memory shortages aside); any other exception, a crash or a sanitizer report is a fault.
//
// Built with clang when GLIMMORA_BUILD_FUZZERS is on (CXX=clang++ cmake -DGLIMMORA_BUILD_FUZZERS=ON …);
// its seed pictures are in fuzz/corpus/ImageOpenFuzz/, written by this very target when
// GLIMMORA_FUZZ_WRITE_SEEDS names a folder (scripts/make-fuzz-seeds.sh).

#include "Document/ImageOpener.h"

#include <EditCore/Exceptions/OpenExceptionTirvane.h>

#include <BaseRuntime/Exceptions/MemoryException.h>

#include <Testing/FuzzTarget.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace Zelbor;

// The extension a user's file of these first bytes would have.
const char* ExtensionOf(const std::uint8_t* data, std::size_t size)
{
    struct Magic
    {
        const char* bytes;
        std::size_t length;
        const char* extension;
    };
    static const Magic magics[] = {
        {"\xFF\xD8\xFF", 3, "jpg"},
        {"\x89PNG", 4, "png"},
        {"BM", 2, "bmp"},
        {"II*\0", 4, "tif"},
        {"MM\0*", 4, "tif"},
        {"RIFF", 4, "webp"},
        {"GIF8", 4, "gif"},
        {"P6", 2, "ppm"},
        {"P5", 2, "pgm"},
        {"\0\0\0\x0C"
         "jP",
         6, "jp2"},
        {"8BPS", 4, "psd"},
    };
    for (const Magic& magic : magics) {
        if (size >= magic.length && std::memcmp(data, magic.bytes, magic.length) == 0)
            return magic.extension;
    }
    return "jpg";
}

// The file every input is written to, in a folder of this run.
QString FileFor(const char* extension)
{
    static const std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    return folder->filePath(QStringLiteral("photo.") + QString::fromLatin1(extension));
}

// A JPEG with an Exif block (APP1) holding the orientation, put right after the start marker.
std::vector<std::uint8_t> WithOrientation(const std::vector<std::uint8_t>& jpeg, std::uint16_t orientation)
{
    // "Exif\0\0", then a little-endian TIFF header with one IFD of one entry: Orientation (0x0112), SHORT.
    const std::uint8_t tiff[] = {'I',
                                 'I',
                                 42,
                                 0,
                                 8,
                                 0,
                                 0,
                                 0,  // header
                                 1,
                                 0,  // entries
                                 0x12,
                                 0x01,
                                 3,
                                 0,
                                 1,
                                 0,
                                 0,
                                 0,  // tag, type, count
                                 static_cast<std::uint8_t>(orientation),
                                 0,
                                 0,
                                 0,  // value
                                 0,
                                 0,
                                 0,
                                 0};  // next IFD
    std::vector<std::uint8_t> app1 = {'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), std::begin(tiff), std::end(tiff));
    const std::size_t length = app1.size() + 2;
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.push_back(0xFF);
    out.push_back(0xE1);
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// A lossy WebP whose frame header states width x height while its data stays that of the small picture: a
// damaged file the decoder reads as far as its data goes.
std::vector<std::uint8_t> WithStatedSize(std::vector<std::uint8_t> webp, std::uint16_t width,
                                         std::uint16_t height)
{
    // The frame's start code, then the width and height (14 bits each, little-endian).
    const std::uint8_t start[] = {0x9D, 0x01, 0x2A};
    const auto found = std::search(webp.begin(), webp.end(), std::begin(start), std::end(start));
    if (found == webp.end() || webp.end() - found < 7)
        std::abort();
    const auto at = static_cast<std::size_t>(found - webp.begin()) + 3;
    webp[at] = static_cast<std::uint8_t>(width & 0xFF);
    webp[at + 1] = static_cast<std::uint8_t>(width >> 8);
    webp[at + 2] = static_cast<std::uint8_t>(height & 0xFF);
    webp[at + 3] = static_cast<std::uint8_t>(height >> 8);
    return webp;
}

// Small valid pictures of the formats a user opens: JPEG plain and turned by its Exif orientation,
// greyscale JPEG, PNG with alpha and of 16 bits, BMP, TIFF, WebP, PPM and PGM; and a damaged WebP.
void WriteSeeds(const QString& folder)
{
    cv::Mat colour(24, 32, CV_8UC3);
    for (int y = 0; y < colour.rows; ++y)
        for (int x = 0; x < colour.cols; ++x)
            colour.at<cv::Vec3b>(y, x) =
                cv::Vec3b(static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 10),
                          static_cast<std::uint8_t>((x + y) * 4));
    cv::Mat alpha;
    cv::cvtColor(colour, alpha, cv::COLOR_BGR2BGRA);
    alpha(cv::Rect(0, 0, 8, 8)).setTo(cv::Scalar(0, 0, 0, 0));
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    cv::Mat deep;
    colour.convertTo(deep, CV_16UC3, 257.0);

    const auto encode = [](const char* extension, const cv::Mat& picture,
                           const std::vector<int>& params = {}) {
        std::vector<std::uint8_t> bytes;
        if (!cv::imencode(extension, picture, bytes, params))
            std::abort();
        return bytes;
    };
    const auto write = [&folder](const char* name, const std::vector<std::uint8_t>& bytes) {
        Testing::WriteSeed(folder, QString::fromLatin1(name), bytes.data(), bytes.size());
    };
    const std::vector<std::uint8_t> jpeg = encode(".jpg", colour, {cv::IMWRITE_JPEG_QUALITY, 80});
    write("picture.jpg", jpeg);
    write("turned_right.jpg", WithOrientation(jpeg, 6));
    write("mirrored_turned.jpg", WithOrientation(jpeg, 7));
    write("progressive.jpg", encode(".jpg", colour, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}));
    write("grey.jpg", encode(".jpg", grey));
    write("alpha.png", encode(".png", alpha));
    write("deep.png", encode(".png", deep));
    write("picture.bmp", encode(".bmp", colour));
    write("picture.tif", encode(".tif", colour));
    const std::vector<std::uint8_t> webp = encode(".webp", colour, {cv::IMWRITE_WEBP_QUALITY, 50});
    write("picture.webp", webp);
    // Once slow here: a damaged WebP stating 8365 x 12957 pixels (see __asan_default_options).
    write("damaged_large.webp", WithStatedSize(webp, 8365, 12957));
    write("picture.ppm", encode(".ppm", colour));
    write("grey.pgm", encode(".pgm", grey));
}

}  // namespace

// A picture's header may state any size up to the 2^28 pixels the editor opens, and a damaged file stating
// a large one is decoded as far as its data goes and converted whole, as a sound one of that size is:
// under AddressSanitizer a WebP of 8365 x 12957 pixels in a few hundred bytes takes tens of seconds and
// half a gigabyte. The work is the picture's size, not a fault; allocations above 64 MB (a picture of some
// 16 million pixels) fail here as when memory runs out, which the opener must refuse as it does then.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Testing::StartFuzzTarget(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Testing::StartRuntime({"RuntimeFx"});
    const QString path = FileFor(ExtensionOf(data, size));
    if (!Testing::WriteFile(path, data, size))
        __builtin_trap();
    DovizIded::IDovizIded::Initializer init;
    init.filePath = path.toStdString();
    // The early picture of a JPEG is asked for as the editing window does, small enough for the seeds.
    int previews = 0;
    init.previewHandler = [&previews](const SP<Proc::IDataVideo>& preview, std::uint32_t width,
                                      std::uint32_t height) {
        if (!preview || width == 0 || height == 0)
            __builtin_trap();
        ++previews;
    };
    init.previewWidth = 4;
    init.previewHeight = 4;
    try {
        const DovizIded::ImageLoader::Result opened = DovizIded::ImageOpener::Read(init, nullptr);
        if (!opened.frame || !opened.metadata || opened.frame->GetFrameInfo()->width == 0 ||
            opened.frame->GetFrameInfo()->height == 0)
            __builtin_trap();
    } catch (const DovizIded::OpenExceptionTirvane&) {
        // Refusing the file is the answer expected.
    } catch (const Core::MemoryException&) {
    } catch (const std::bad_alloc&) {
    }
    if (previews > 1)
        __builtin_trap();
    return 0;
}
