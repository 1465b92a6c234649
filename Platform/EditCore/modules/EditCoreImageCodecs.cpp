// OpenCV's picture encoders, the TIFF writer of libtiff and the Exif thumbnail writer of exiv2, in a module
// of their own: the editing core opens it the first time it encodes a picture, so that the libraries behind
// them are not loaded before.
#include <glog/logging.h>
#include <tiffio.h>
#include <exiv2/exiv2.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A TIFF file in memory for libtiff.
struct MemoryFile
{
    std::vector<std::uint8_t> bytes;
    std::uint64_t position = 0;
    std::string errors;
};

tmsize_t ReadMemory(thandle_t handle, void* buffer, tmsize_t size)
{
    MemoryFile& file = *static_cast<MemoryFile*>(handle);
    if (size < 0 || file.position >= file.bytes.size())
        return 0;
    const std::uint64_t count =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(size), file.bytes.size() - file.position);
    std::memcpy(buffer, file.bytes.data() + file.position, static_cast<std::size_t>(count));
    file.position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t WriteMemory(thandle_t handle, void* buffer, tmsize_t size)
{
    MemoryFile& file = *static_cast<MemoryFile*>(handle);
    if (size < 0)
        return -1;
    const std::uint64_t end = file.position + static_cast<std::uint64_t>(size);
    try {
        if (end > file.bytes.size())
            file.bytes.resize(static_cast<std::size_t>(end));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    std::memcpy(file.bytes.data() + file.position, buffer, static_cast<std::size_t>(size));
    file.position = end;
    return size;
}

toff_t SeekMemory(thandle_t handle, toff_t offset, int whence)
{
    MemoryFile& file = *static_cast<MemoryFile*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = file.position;
    else if (whence == SEEK_END)
        base = file.bytes.size();
    file.position = base + offset;
    return file.position;
}

int CloseMemory(thandle_t)
{
    return 0;
}

toff_t SizeOfMemory(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->bytes.size();
}

int MapMemory(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapMemory(thandle_t, void*, toff_t) {}

int CollectTiffError(TIFF*, void* userData, const char* module, const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, arguments);
    std::string& errors = static_cast<MemoryFile*>(userData)->errors;
    if (!errors.empty())
        errors += "; ";
    errors += (module != nullptr ? std::string(module) + ": " : std::string()) + text;
    return 1;
}

int LogTiffWarning(TIFF*, void*, const char* module, const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, arguments);
    VLOG(10) << "libtiff: " << (module != nullptr ? module : "") << ": " << text;
    return 1;
}

// pixels: RGB or RGBA.
bool WriteTiff(const cv::Mat& pixels, std::uint16_t compression, std::vector<std::uint8_t>& bytes,
               std::string& error)
{
    MemoryFile file;
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         &TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &CollectTiffError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &LogTiffWarning, nullptr);
    TIFF* tiff = TIFFClientOpenExt("image.tif", "w", &file, &ReadMemory, &WriteMemory, &SeekMemory,
                                   &CloseMemory, &SizeOfMemory, &MapMemory, &UnmapMemory, options.get());
    if (tiff == nullptr) {
        error = file.errors;
        return false;
    }
    const std::unique_ptr<TIFF, void (*)(TIFF*)> closer(tiff, &TIFFClose);
    const int channels = pixels.channels();
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(pixels.cols)) &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(pixels.rows)) &&
              TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
              TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels) &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    if (ok && channels == 4) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        ok = TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (ok && (compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE))
        ok = TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (ok)
        ok = TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    for (int y = 0; ok && y < pixels.rows; ++y) {
        // libtiff may change the row it is given (the predictor works in place): hand it a copy.
        std::vector<std::uint8_t> row(pixels.ptr(y), pixels.ptr(y) + pixels.cols * channels);
        ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    if (ok)
        ok = TIFFWriteDirectory(tiff) == 1;
    if (!ok) {
        error = file.errors;
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
}

}  // namespace

// Encodes pixels as the extension's format (cv::imencode); false with the reason in error (empty when
// the encoder gives none) when that fails.
extern "C" __attribute__((visibility("default"))) bool EncodeImage(const char* extension,
                                                                   const cv::Mat* pixels,
                                                                   const std::vector<int>* parameters,
                                                                   std::vector<std::uint8_t>* bytes,
                                                                   std::string* error)
{
    try {
        return cv::imencode(extension, *pixels, *bytes, *parameters);
    } catch (const cv::Exception& e) {
        *error = e.what();
    } catch (const std::exception& e) {
        *error = e.what();
    }
    return false;
}

// Encodes 8-bit RGB or RGBA pixels as a TIFF file with libtiff; compression: 0 none, 1 PackBits, 2 LZW,
// 3 deflate (LZW and deflate with the horizontal predictor). False with libtiff's errors in error when
// that fails.
extern "C" __attribute__((visibility("default"))) bool EncodeTiff(const cv::Mat* pixels, int compression,
                                                                  std::vector<std::uint8_t>* bytes,
                                                                  std::string* error)
{
    static const std::uint16_t COMPRESSIONS[] = {COMPRESSION_NONE, COMPRESSION_PACKBITS, COMPRESSION_LZW,
                                                 COMPRESSION_ADOBE_DEFLATE};
    if (compression < 0 || compression > 3) {
        *error = "unknown compression " + std::to_string(compression);
        return false;
    }
    try {
        return WriteTiff(*pixels, COMPRESSIONS[compression], *bytes, *error);
    } catch (const std::exception& e) {
        *error = e.what();
    }
    return false;
}

// Replaces the Exif thumbnail of a saved file with the JPEG bytes given, opening the file by name only
// (never a URL, standard input or a data URI); false with exiv2's reason in error when that fails.
extern "C" __attribute__((visibility("default"))) bool WriteJpegThumbnail(
    const char* filename, const std::vector<std::uint8_t>* thumbnail, std::string* error)
{
    try {
        std::unique_ptr<Exiv2::Image> image(
            Exiv2::ImageFactory::open(Exiv2::BasicIo::AutoPtr(new Exiv2::FileIo(filename))).release());
        image->readMetadata();
        Exiv2::ExifThumb(image->exifData())
            .setJpegThumbnail(thumbnail->data(), static_cast<long>(thumbnail->size()));
        image->writeMetadata();
        return true;
    } catch (const Exiv2::AnyError& e) {
        *error = e.what();
    } catch (const std::exception& e) {
        *error = e.what();
    }
    return false;
}
