#pragma once

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/MediaCoreExport.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Zelbor {
namespace Proc {

// Decodes the common JPEG pictures (8-bit YCbCr or grey samples, baseline or progressive) with
// libjpeg-turbo straight into BGRA frames (alpha 255), full size or reduced by 1/2, 1/4 or 1/8 in the DCT
// domain. Anything else, and any picture libjpeg reports a problem with (even a mere warning, such as
// data cut short), gives an empty frame: the caller then reads the data with its general decoder, so
// damaged data never comes out partly grey from here. The data stays the caller's and is only read.
class MEDIACORE_EXPORT JpegDecoder
{
public:
    // Pictures above this many pixels are left to the general decoder (which refuses them).
    static constexpr std::uint64_t MAX_PIXELS = std::uint64_t{1} << 28;
    // Files above this many bytes are not read whole into memory for decoding; the general decoder, which
    // reads a little at a time, takes them.
    static constexpr std::uint64_t MAX_FILE_BYTES = std::uint64_t{1} << 29;

    struct Header
    {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        bool progressive = false;
        // 8-bit YCbCr or grey samples within MAX_PIXELS: a picture this decoder takes.
        bool supported = false;
        // The Exif orientation (1 to 8) of the first Exif segment; 0 when there is none.
        int orientation = 0;
    };

    // Whether the data begins with the start-of-image marker.
    static bool IsJpeg(const std::uint8_t* data, std::size_t size);
    // The header of the picture; false when the data holds no readable JPEG header.
    static bool ReadHeader(const std::uint8_t* data, std::size_t size, Header& header);

    // The whole picture, as stored (orientation is the caller's). Baseline pictures are split into up to
    // `threads` bands of rows decoded at the same time, each band by its own decompressor that skips the
    // rows above it. Throws Core::MemoryException when the frame cannot be had.
    static SP<IDataVideo> Decode(const std::uint8_t* data, std::size_t size, const IFactoryDataVideo& frames,
                                 int threads);

    // The picture reduced by the largest of 8, 4 and 2 that keeps it at least minWidth by minHeight
    // (sides as stored; libjpeg rounds the reduced sides up). Empty when not even a reduction by 2 keeps
    // that size. denominator receives the reduction. pixelFormat: PIX_FMT_BGRA, or PIX_FMT_BGR0 for the
    // same bytes (the fourth 255) in a frame of the layout Qt's 32-bit pictures have. With stop, a decode
    // whose stop returns true (asked between batches of rows) ends early, empty.
    static SP<IDataVideo> DecodeReduced(const std::uint8_t* data, std::size_t size,
                                        const IFactoryDataVideo& frames, std::uint32_t minWidth,
                                        std::uint32_t minHeight, int* denominator = nullptr,
                                        int pixelFormat = PIX_FMT_BGRA,
                                        const std::function<bool()>& stop = {});
};

}  // namespace Proc
}  // namespace Zelbor
