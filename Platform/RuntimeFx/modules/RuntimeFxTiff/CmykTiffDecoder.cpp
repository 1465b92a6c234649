// The reader of TIFF pictures of printing inks (VideoIO/CmykTiffReader.h) in the module that holds libtiff.
#include "VideoIO/TiffModule.h"

#include "EffectError.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {
namespace {

// Also the number of bytes in a BGRA pixel, which is what lets ReadInks store the inks in the
// frame itself.
constexpr int INKS = 4;

// The open picture: its source and what libtiff complained of.
struct Handle
{
    // Not owned. The same Handle serves the I/O callbacks and the error handler, so it has to
    // outlive the open TIFF.
    PictureSource* source = nullptr;
    std::string errors;
};

// Adds what libtiff reported up to now, so the text reads like "Cannot read the TIFF picture: "
// followed by the collected messages.
[[noreturn]] void ThrowReadError(const std::string& description, const Handle& handle)
{
    ThrowEffectError(description + (handle.errors.empty() ? "" : ": " + handle.errors),
                     handle.source->GetName());
}

// libtiff takes a short count as the end of the file, while the source may deliver less than
// asked. The loop therefore reads on until the request is filled, the source ends (0) or fails
// (negative, passed on as -1).
tmsize_t ReadSource(thandle_t opaque, void* buffer, tmsize_t size)
{
    PictureSource& source = *static_cast<Handle*>(opaque)->source;
    tmsize_t total = 0;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    while (total < size) {
        // Read counts in int, so a larger request is split into pieces of at most 2^30 bytes.
        const int chunk = static_cast<int>(std::min<tmsize_t>(size - total, 1 << 30));
        const int got = source.Read(bytes + total, chunk);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

tmsize_t WriteNothing(thandle_t, void*, tmsize_t)
{
    return -1;
}

// toff_t is unsigned: a negative offset arrives as a huge number and the cast to a signed type
// restores it. On the way back -1 is the value libtiff knows as failure.
toff_t SeekSource(thandle_t opaque, toff_t offset, int whence)
{
    const std::int64_t position =
        static_cast<Handle*>(opaque)->source->Seek(static_cast<std::int64_t>(offset), whence);
    return position < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(position);
}

// The source belongs to the caller and is still needed after TIFFClose, for instance to go back to
// its start.
int CloseNothing(thandle_t)
{
    return 0;
}

toff_t SizeOfSource(thandle_t opaque)
{
    return static_cast<toff_t>(static_cast<Handle*>(opaque)->source->GetSize());
}

// 0 means that the data cannot be mapped, so libtiff gets everything through ReadSource.
int MapNothing(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapNothing(thandle_t, void*, toff_t) {}

// Joins the messages with "; " for ThrowReadError, each cut to 511 characters. The result 1 tells
// libtiff that the message is dealt with, so its global handler is not called as well.
int CollectError(TIFF*, void* userData, const char* module, const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, arguments);
    std::string& errors = static_cast<Handle*>(userData)->errors;
    if (!errors.empty())
        errors += "; ";
    errors += (module != nullptr ? std::string(module) + ": " : std::string()) + text;
    return 1;
}

// Warnings go to the verbose log only and do not become part of an exception's text.
int LogWarning(TIFF*, void*, const char* module, const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, arguments);
    VLOG(10) << "libtiff: " << (module != nullptr ? module : "") << ": " << text;
    return 1;
}

// Accepts both byte orders and both kinds of TIFF: "II" 42 0 and "MM" 0 42 are classic files, and
// 43 in place of 42 marks BigTIFF. Data shorter than four bytes is no TIFF.
bool StartsAsTiff(PictureSource& source)
{
    std::uint8_t head[4] = {};
    if (source.ReadAt(0, head, sizeof(head)) != sizeof(head))
        return false;
    const bool little = head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0;
    const bool big = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
    return little || big;
}

// What the tags say of the picture. Width and height stay 0 when their tags are absent, which the
// size check in DecodeCmykTiff then refuses.
struct Layout
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bits = 0;
    std::uint16_t samples = 0;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
};

// One ink value of 8 bits from a sample of 8 or 16.
inline std::uint8_t InkOf(const std::uint8_t* samples, std::size_t index, std::uint16_t bits)
{
    if (bits == 8)
        return samples[index];
    // Copied rather than cast because the byte buffer promises no alignment. libtiff has already
    // brought the sample into the machine's byte order, so the shift keeps its high byte: 0xABCD
    // becomes 0xAB.
    std::uint16_t value;
    std::memcpy(&value, samples + index * 2, sizeof(value));
    return static_cast<std::uint8_t>(value >> 8);
}

// The pixels of a whole picture with 8 or 16 bits per sample as four inks of 8 bits (C, M, Y, K) in the
// four bytes of each pixel of inks; further samples are left out.
void ReadInks(TIFF* tiff, const Layout& layout, const Proc::Plane& inks, Handle& handle)
{
    // With separate planes each pass reads one ink and a pixel is one sample wide. Otherwise a
    // single pass finds all samples of a pixel side by side.
    const bool planar = layout.planar == PLANARCONFIG_SEPARATE;
    const int planes = planar ? INKS : 1;
    const std::size_t perPixel = planar ? 1 : layout.samples;
    // One block: a row of a strip, or a tile.
    std::uint32_t blockWidth = layout.width;
    // Strips are read row by row as blocks of full width and height 1, so the same loops serve
    // strips and tiles.
    std::uint32_t blockHeight = 1;
    const bool tiled = TIFFIsTiled(tiff) != 0;
    if (tiled) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &blockWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &blockHeight);
        // A zero here would keep the loops below from ever advancing.
        if (blockWidth == 0 || blockHeight == 0)
            ThrowReadError("The TIFF picture has tiles of no size", handle);
    }
    const tmsize_t blockBytes = tiled ? TIFFTileSize(tiff) : TIFFScanlineSize(tiff);
    // The block must hold every sample the loops index. A tile of 256 x 256 with 4 samples of 16
    // bits needs 256 * 256 * 4 * 2 = 524288 bytes.
    if (blockBytes <= 0 || static_cast<std::uint64_t>(blockBytes) < static_cast<std::uint64_t>(blockWidth) *
                                                                        blockHeight * perPixel *
                                                                        (layout.bits / 8))
        ThrowReadError("The TIFF picture has a wrong layout", handle);
    std::vector<std::uint8_t> block(static_cast<std::size_t>(blockBytes));
    // The plane is the outermost loop so that rows are asked for in ascending order within it;
    // compressed strips cannot be read in arbitrary order.
    for (int plane = 0; plane < planes; ++plane) {
        for (std::uint32_t top = 0; top < layout.height; top += blockHeight) {
            for (std::uint32_t left = 0; left < layout.width; left += blockWidth) {
                // The two calls report success differently: a tile gives its byte count or -1, a
                // row gives 1.
                const bool read =
                    tiled ? TIFFReadTile(tiff, block.data(), left, top, 0,
                                         static_cast<std::uint16_t>(plane)) >= 0
                          : TIFFReadScanline(tiff, block.data(), top, static_cast<std::uint16_t>(plane)) == 1;
                if (!read)
                    ThrowReadError("Cannot read the TIFF picture", handle);
                // Tiles at the right and bottom edges reach past the picture. With width 1000 and
                // tiles of 256, the last one starts at 768 and only 232 of its columns are used.
                const std::uint32_t rows = std::min(blockHeight, layout.height - top);
                const std::uint32_t columns = std::min(blockWidth, layout.width - left);
                for (std::uint32_t y = 0; y < rows; ++y) {
                    std::uint8_t* target =
                        inks.GetOffsetPtr(0, top + y) + static_cast<std::size_t>(left) * INKS;
                    // Steps by the full block width, not by columns, because edge tiles are padded
                    // to full size. The index counts samples; InkOf turns it into bytes.
                    const std::size_t rowStart = static_cast<std::size_t>(y) * blockWidth * perPixel;
                    for (std::uint32_t x = 0; x < columns; ++x) {
                        const std::size_t pixel = rowStart + x * perPixel;
                        if (planar) {
                            target[x * INKS + plane] = InkOf(block.data(), pixel, layout.bits);
                        } else {
                            // Starts at the pixel's first sample and stops after four, so alpha or
                            // spot inks behind them are skipped.
                            for (int ink = 0; ink < INKS; ++ink)
                                target[x * INKS + ink] = InkOf(block.data(), pixel + ink, layout.bits);
                        }
                    }
                }
            }
        }
    }
}

SP<Proc::IDataVideo> NewFrame(const Layout& layout, const SP<const Proc::IFactoryDataVideo>& frames)
{
    Conf::FrameInfo info;
    info.width = layout.width;
    info.height = layout.height;
    return frames->CreateDataVideo(Proc::PIX_FMT_BGRA, &info);
}

}  // namespace

// Returns an empty picture for data that is no TIFF, that libtiff cannot open or that is not
// stored as inks. Once the ink photometric is found, the picture is taken as this reader's and
// further problems are thrown.
DecodedPicture DecodeCmykTiff(PictureSource& source, const SP<const Proc::IFactoryDataVideo>& frames)
{
    if (!StartsAsTiff(source))
        return {};
    Handle handle;
    handle.source = &source;
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         &TIFFOpenOptionsFree);
    // Handlers set for this one open file rather than globally, so the messages of pictures
    // decoded at the same time do not mix.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &CollectError, &handle);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &LogWarning, nullptr);
    source.Seek(0, SEEK_SET);
    // "r" opens for reading and "m" turns off memory mapping.
    TIFF* opened = TIFFClientOpenExt(source.GetName().empty() ? "picture.tif" : source.GetName().c_str(),
                                     "rm", &handle, &ReadSource, &WriteNothing, &SeekSource, &CloseNothing,
                                     &SizeOfSource, &MapNothing, &UnmapNothing, options.get());
    // Leaves the source at its beginning, so that whoever reads it next does not start where
    // libtiff stopped.
    const auto backToStart = [&] {
        source.Seek(0, SEEK_SET);
        return DecodedPicture();
    };
    if (opened == nullptr)
        return backToStart();
    // Declared after handle so that TIFFClose runs while the callbacks still have their Handle,
    // also when an exception is thrown.
    const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(opened, &TIFFClose);
    std::uint16_t photometric = 0;
    if (TIFFGetField(opened, TIFFTAG_PHOTOMETRIC, &photometric) != 1 || photometric != PHOTOMETRIC_SEPARATED)
        return backToStart();

    Layout layout;
    TIFFGetField(opened, TIFFTAG_IMAGEWIDTH, &layout.width);
    TIFFGetField(opened, TIFFTAG_IMAGELENGTH, &layout.height);
    TIFFGetFieldDefaulted(opened, TIFFTAG_BITSPERSAMPLE, &layout.bits);
    TIFFGetFieldDefaulted(opened, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
    TIFFGetFieldDefaulted(opened, TIFFTAG_PLANARCONFIG, &layout.planar);
    // Checked before the frame and the buffers are made. The product is taken in 64 bits: 70000 x
    // 70000 is 4900000000, which would wrap in 32.
    if (layout.width == 0 || layout.height == 0 ||
        std::int64_t{layout.width} * layout.height > PictureDecoder::MAX_PIXELS)
        ThrowReadError("The TIFF picture has a wrong size", handle);
    if (layout.samples < INKS || (layout.bits != 8 && layout.bits != 16))
        ThrowReadError("TIFF pictures of " + std::to_string(layout.samples) + " inks of " +
                           std::to_string(layout.bits) + " bits cannot be read",
                       handle);

    SP<Proc::IDataVideo> frame = NewFrame(layout, frames);
    const Proc::Plane plane = frame->GetPlane(0);
    const std::size_t pixels = static_cast<std::size_t>(layout.width) * layout.height;
    std::uint16_t inkSet = INKSET_CMYK;
    TIFFGetFieldDefaulted(opened, TIFFTAG_INKSET, &inkSet);
    // The short way is kept to plain 8-bit CMYK with exactly four samples. Deeper samples, extra
    // channels and other ink sets go through ReadInks.
    if (layout.bits == 8 && layout.samples == INKS && inkSet == INKSET_CMYK) {
        // libtiff's own conversion; its words are 0xAABBGGRR, red first in memory.
        std::vector<std::uint32_t> rgba(pixels);
        // The orientation asks for the top row first, matching y in the copy below. The final 0
        // lets libtiff carry on after damaged data, while ReadInks stops at the first failed read.
        if (TIFFReadRGBAImageOriented(opened, layout.width, layout.height, rgba.data(), ORIENTATION_TOPLEFT,
                                      0) != 1)
            ThrowReadError("Cannot read the TIFF picture", handle);
        for (std::uint32_t y = 0; y < layout.height; ++y) {
            std::uint8_t* row = plane.GetOffsetPtr(0, y);
            const std::uint32_t* in = rgba.data() + static_cast<std::size_t>(y) * layout.width;
            for (std::uint32_t x = 0; x < layout.width; ++x) {
                // Swaps red and blue, because the frame is BGRA, and makes each pixel opaque.
                row[x * 4 + 0] = static_cast<std::uint8_t>(TIFFGetB(in[x]));
                row[x * 4 + 1] = static_cast<std::uint8_t>(TIFFGetG(in[x]));
                row[x * 4 + 2] = static_cast<std::uint8_t>(TIFFGetR(in[x]));
                row[x * 4 + 3] = 255;
            }
        }
    } else {
        // The inks are read into the frame's pixels and turned into colours where they lie.
        ReadInks(opened, layout, plane, handle);
        for (std::uint32_t y = 0; y < layout.height; ++y) {
            std::uint8_t* pixel = plane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < layout.width; ++x, pixel += INKS) {
                // The rule of libtiff's conversion of 8-bit inks.
                const unsigned cyan = pixel[0];
                const unsigned magenta = pixel[1];
                const unsigned yellow = pixel[2];
                // All four inks are fetched before the first write, since the colours overwrite
                // the same four bytes. Black is inverted into the share of light that is left.
                const unsigned white = 255u - pixel[3];
                // Example: C 255, M 0, Y 0, K 55 gives white 200, so blue and green are 255 * 200
                // / 255 = 200 and red is 0. The products are at most 65025 and the results fit a
                // byte.
                pixel[0] = static_cast<std::uint8_t>(((255u - yellow) * white) / 255u);
                pixel[1] = static_cast<std::uint8_t>(((255u - magenta) * white) / 255u);
                pixel[2] = static_cast<std::uint8_t>(((255u - cyan) * white) / 255u);
                pixel[3] = 255;
            }
        }
    }
    VLOG(30) << "Decoded a " << layout.width << "x" << layout.height << " CMYK TIFF picture of "
             << layout.bits << " bits";
    DecodedPicture picture;
    // The same name FFmpeg's TIFF decoder reports, so the id does not depend on which reader took
    // the picture.
    picture.codecId = "tiff";
    picture.frame = frame;
    return picture;
}

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
