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

#include <MediaRuntime/Runtime/CoreManager.h>

#include <BaseRuntime/Exceptions/MemoryException.h>

#include <glog/logging.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace Zelbor;

void StartRuntime()
{
    static std::once_flag started;
    std::call_once(started, [] {
        Core::CoreManager& manager = Core::CoreManager::Instance();
        Core::CoreManager::Config config;
        config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = {"RuntimeFx"};
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
    });
}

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

// Small valid pictures of the formats a user opens: JPEG plain and turned by its Exif orientation,
// greyscale JPEG, PNG with alpha and of 16 bits, BMP, TIFF, WebP, PPM and PGM.
void WriteSeeds(const std::string& folder)
{
    QDir().mkpath(QString::fromStdString(folder));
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
    const auto write = [&folder](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        QFile file(QString::fromStdString(folder + "/" + name));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()))
            std::abort();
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
    write("picture.webp", encode(".webp", colour, {cv::IMWRITE_WEBP_QUALITY, 50}));
    write("picture.ppm", encode(".ppm", colour));
    write("grey.pgm", encode(".pgm", grey));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* seeds = std::getenv("GLIMMORA_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(seeds);
        std::exit(0);
    }
    // Refused files are logged as warnings; the fuzzer's own output is what matters.
    FLAGS_minloglevel = google::GLOG_FATAL;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StartRuntime();
    const QString path = FileFor(ExtensionOf(data, size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                static_cast<qint64>(size))
            __builtin_trap();
    }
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
